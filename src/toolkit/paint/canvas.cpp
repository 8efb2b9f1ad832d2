/*
 * Keeps a picture as a list of items in order of creation, which is also the order of their ids.
 * Creating an item parses its colours, finds or stores the canvas's own copy of its tag or font,
 * and appends an item that refers to those copies. Edits and deletions set flags in a change
 * record, while new items are recognised by their ids alone; forgetting the changes starts the
 * record afresh. Hit testing walks the same list from its end.
 */
#include "toolkit/canvas.hpp"

#include "toolkit/paint/find_by_id.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace toolkit {

namespace {

// Gives -1 for anything but a hex digit of either case, which hex_channel turns into an exception.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads two characters unchecked, so the caller must pass at least two. As an example, "1f" gives
// 1 * 16 + 15 = 31.
std::uint8_t hex_channel(std::string_view two_digits) {
    const int high = hex_digit(two_digits[0]);
    const int low = hex_digit(two_digits[1]);
    if (high < 0 || low < 0) {
        throw std::invalid_argument("bad colour digit");
    }
    return static_cast<std::uint8_t>(high * 16 + low);
}

// The canvas's copy equal to `value`, or null.
template <typename Kept, typename Value>
const Kept* kept_copy(const std::vector<std::unique_ptr<const Kept>>& copies, const Value& value) {
    for (const auto& copy : copies) {
        if (*copy == value) {
            return copy.get();
        }
    }
    return nullptr;
}

template <typename Word>
Word word_at(const char* at) {
    // Copied bytewise because the characters need not be aligned for a Word.
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace

// Two loads that may overlap cover every character of the text, so equal keys of equal sizes
// are equal texts.
Canvas::ShortKey Canvas::ShortKey::of(std::string_view text) {
    const char* at = text.data();
    const std::size_t size = text.size();
    ShortKey key;
    key.size = size;
    // Eleven characters are read as 0 to 7 and 3 to 10. Past sixteen the two loads would leave a
    // gap in the middle, so longer texts cannot be told apart by their key.
    if (size >= 8) {
        key.low = word_at<std::uint64_t>(at);
        key.high = word_at<std::uint64_t>(at + size - 8);
    } else if (size >= 4) {
        key.low = word_at<std::uint32_t>(at);
        key.high = word_at<std::uint32_t>(at + size - 4);
    } else if (size > 0) {
        // First, middle and last byte are all there is up to three characters; a shorter text just
        // repeats one, as two characters give bytes 0, 1 and 1.
        key.low = static_cast<unsigned char>(at[0]) |
                  (static_cast<unsigned>(static_cast<unsigned char>(at[size / 2])) << 8) |
                  (static_cast<unsigned>(static_cast<unsigned char>(at[size - 1])) << 16);
    }
    return key;
}

Colour Colour::parse(std::string_view spec) {
    // An empty spec is no error: it gives a default Colour, without the flag that the parsed ones
    // set.
    if (spec.empty()) {
        return {};
    }
    if (spec == "white") {
        return {255, 255, 255, true};
    }
    if (spec.size() != 7 || spec[0] != '#') {
        throw std::invalid_argument("colour must be #rrggbb or white: " + std::string(spec));
    }
    return {hex_channel(spec.substr(1, 2)), hex_channel(spec.substr(3, 2)),
            hex_channel(spec.substr(5, 2)), true};
}

Canvas::Canvas(int width, int height, std::string_view background, int grid)
    : width_(width),
      height_(height),
      grid_(std::max(0, grid)),
      background_(Colour::parse(background)) {}

template <typename... Parts>
ItemId Canvas::add(Parts&&... parts) {
    // Rising ids and appending keep the list sorted by id, so the last item has the largest, which
    // changed() relies on.
    const ItemId id = next_id_++;
    items_.emplace_back(id, std::forward<Parts>(parts)...);
    return id;
}

std::string_view Canvas::tag_of(std::string_view tag) {
    if (tag.empty()) {
        return {};
    }
    if (const std::string* known = kept_copy(tags_, tag)) {
        return *known;
    }
    // Each copy has its own allocation, so views into it stay valid when the vector grows, even
    // for a short string that holds its characters inside itself.
    return *tags_.emplace_back(std::make_unique<const std::string>(tag));
}

const Font* Canvas::font_of(const Font& font) {
    if (const Font* known = kept_copy(fonts_, font)) {
        return known;
    }
    return fonts_.emplace_back(std::make_unique<const Font>(font)).get();
}

ItemId Canvas::create_text(double x, double y, std::string text, const Font& font,
                           std::string_view fill, std::string_view tag) {
    // A bad colour throws here, before an item is made.
    const Colour colour = Colour::parse(fill);
    return add(x, y, colour, tag_of(tag), std::move(text), font_of(font));
}

ItemId Canvas::add_shape(ItemKind kind, double x1, double y1, double x2, double y2,
                         std::string_view fill, std::string_view outline, std::string_view tag) {
    const Box box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    // Longer specs are not told apart by a short key: each such shape is read afresh.
    const bool memorable = fill.size() <= ShortKey::kLongest &&
                           outline.size() <= ShortKey::kLongest && tag.size() <= ShortKey::kLongest;
    const ShapeSpecs specs =
        memorable ? ShapeSpecs{ShortKey::of(fill), ShortKey::of(outline), ShortKey::of(tag)}
                  : ShapeSpecs{};
    // A run of shapes with the same fill, outline and tag skips the parsing and the tag search and
    // reuses the last result.
    if (!memorable || !last_shape_.known || !(last_shape_.specs == specs)) {
        // Forgotten first, and parsed before the item is made, so that a bad colour leaves no
        // item and no memory of it behind.
        last_shape_.known = false;
        last_shape_.fill = Colour::parse(fill);
        last_shape_.outline = Colour::parse(outline);
        last_shape_.tag = tag_of(tag);
        last_shape_.specs = specs;
        last_shape_.known = memorable;
    }
    return add(kind, box, last_shape_.fill, last_shape_.outline, last_shape_.tag);
}

ItemId Canvas::create_rectangle(double x1, double y1, double x2, double y2, std::string_view fill,
                                std::string_view outline, std::string_view tag) {
    return add_shape(ItemKind::rectangle, x1, y1, x2, y2, fill, outline, tag);
}

ItemId Canvas::create_oval(double x1, double y1, double x2, double y2, std::string_view fill,
                           std::string_view outline, std::string_view tag) {
    return add_shape(ItemKind::oval, x1, y1, x2, y2, fill, outline, tag);
}

const Item* Canvas::find(ItemId id) const {
    return find_by_id(items_, id);
}

void Canvas::set_text(ItemId id, std::string text) {
    const Item* found = find(id);
    // An unknown id or the same text again leaves the change record alone, so nothing counts as
    // changed.
    if (found == nullptr || found->text == text) {
        return;
    }
    // The lookup gives a const item, so its index is worked out to reach the same one for writing.
    items_[static_cast<std::size_t>(found - items_.data())].text = std::move(text);
    changes_.altered = true;
}

void Canvas::delete_tag(std::string_view tag) {
    // An empty tag deletes nothing, rather than every untagged item, and neither does a tag the
    // canvas has no copy of.
    const std::string* known = tag.empty() ? nullptr : kept_copy(tags_, tag);
    if (known == nullptr) {
        return;
    }
    // Every item with this tag shares the canvas's copy of it.
    const char* kept = known->data();
    if (std::erase_if(items_, [kept](const Item& item) { return item.tag.data() == kept; }) > 0) {
        changes_.altered = true;
    }
}

void Canvas::delete_all() {
    // Clearing an empty canvas is no change. Ids are not started again, so items made later still
    // get larger ones.
    if (!items_.empty()) {
        changes_.everything = true;
    }
    items_.clear();
}

bool Canvas::changed() const {
    // New items need no flag: it is enough that the last id is not below the first one given out
    // since the record was cleared. An item both made and deleted since then shows through the
    // flags that deletion sets.
    return changes_.everything || changes_.altered ||
           (!items_.empty() && items_.back().id >= changes_.created_from);
}

void Canvas::forget_changes() {
    changes_.everything = false;
    // With 8 as the next id, items up to 7 count as known and 8 will be the first new one.
    changes_.created_from = next_id_;
    changes_.altered = false;
}

std::size_t Canvas::count_tagged(std::string_view tag) const {
    // Compares the characters, not the address as delete_tag does, so the caller's tag needs no
    // copy in the canvas.
    return static_cast<std::size_t>(std::count_if(
        items_.begin(), items_.end(), [tag](const Item& item) { return item.tag == tag; }));
}

namespace {

// A box grown about its centre to at least `reach` a side.
Box grown_to(const Box& box, double reach) {
    const auto grow = [reach](double& low, double& high) {
        const double short_by = reach - (high - low);
        // With a reach of 10, a side from 3 to 7 is short by 6 and becomes 0 to 10; a side already
        // long enough stays as it is.
        if (short_by > 0.0) {
            low -= short_by / 2.0;
            high += short_by / 2.0;
        }
    };
    Box grown = box;
    grow(grown.x1, grown.x2);
    grow(grown.y1, grown.y2);
    return grown;
}

bool holds(const Box& box, double x, double y) {
    // The low edges belong to the box and the high ones do not, so two boxes that share an edge
    // never both hold a point on it.
    return x >= box.x1 && x < box.x2 && y >= box.y1 && y < box.y2;
}

}  // namespace

ItemId Canvas::item_at(double x, double y, double reach) const {
    // Goes from the newest item back, so where items overlap the one made last is found.
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
        std::optional<Box> box = Box{item->x1, item->y1, item->x2, item->y2};
        if (item->kind == ItemKind::text) {
            // A text is created with a point only, so its box has to come from text_boxes_; while
            // that is unset or gives none, texts cannot be hit.
            box = text_boxes_ ? text_boxes_(*item) : std::nullopt;
        }
        // An oval is tested by its box too, so a point in a corner outside the curve still hits
        // it.
        if (box && holds(grown_to(*box, reach), x, y)) {
            return item->id;
        }
    }
    return 0;
}

}  // namespace toolkit
