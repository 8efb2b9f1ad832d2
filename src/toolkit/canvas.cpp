/*
 * Keeps the picture as a list of items in creation order, with a record of what changed since
 * forget_changes(). Ids only grow and items are only appended or erased, so the list stays sorted
 * by id. New items are therefore not recorded singly: an id of created_from or above marks them.
 * Removals and text changes are listed by id, until one flag for everything takes their place.
 */
#include "toolkit/canvas.hpp"

#include <algorithm>
#include <stdexcept>

namespace toolkit {

namespace {

// Returns -1 for a character that is no hex digit, which hex_channel() turns into an exception.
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

double hex_channel(std::string_view two_digits) {
    const int high = hex_digit(two_digits[0]);
    const int low = hex_digit(two_digits[1]);
    if (high < 0 || low < 0) {
        throw std::invalid_argument("bad colour digit");
    }
    // Scales 0 to 255 down to 0.0 to 1.0: "1a" is 1 * 16 + 10 = 26, about 0.102.
    return (high * 16 + low) / 255.0;
}

// Past this many removals and text changes in one record, redoing everything is cheaper than
// going through them; it also keeps the record small if nothing shows the canvas for a while.
constexpr std::size_t kMostRecorded = 1024;

}  // namespace

Colour Colour::parse(std::string_view spec) {
    if (spec.empty()) {
        return {};
    }
    if (spec == "white") {
        return {1.0, 1.0, 1.0, true};
    }
    // The length check also guarantees hex_channel() two characters for each channel.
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

// The reference holds only until the next item is added or erased, as either can move the items in
// memory.
Item& Canvas::new_item(ItemKind kind) {
    Item& item = items_.emplace_back();
    item.id = next_id_++;
    item.kind = kind;
    return item;
}

ItemId Canvas::create_text(double x, double y, std::string text, const Font& font,
                           std::string_view fill, std::string_view tag) {
    Item& item = new_item(ItemKind::text);
    // A text has only its centre here; its extent depends on the layout, and item_at() asks
    // text_boxes_ for it.
    item.x1 = item.x2 = x;
    item.y1 = item.y2 = y;
    item.text = std::move(text);
    item.font = font;
    item.fill = Colour::parse(fill);
    item.tag = tag;
    return item.id;
}

ItemId Canvas::add_shape(ItemKind kind, double x1, double y1, double x2, double y2,
                         std::string_view fill, std::string_view outline, std::string_view tag) {
    Item& item = new_item(kind);
    // Callers may give the corners in either order; the hit test needs the smaller one first.
    item.x1 = std::min(x1, x2);
    item.y1 = std::min(y1, y2);
    item.x2 = std::max(x1, x2);
    item.y2 = std::max(y1, y2);
    item.fill = colour_of(fill);
    item.outline = colour_of(outline);
    item.tag = tag;
    return item.id;
}

// A tick draws hundreds of items in the same two or three colours: each spec met lately is
// parsed once.
Colour Canvas::colour_of(std::string_view spec) {
    for (const ParsedColour& known : parsed_) {
        if (known.spec == spec) {
            return known.colour;
        }
    }
    // Parsed before a slot is taken, so a bad spec throws without disturbing the remembered
    // colours.
    const Colour colour = Colour::parse(spec);
    // Kept only short, as std::string keeps so few characters without an allocation.
    if (spec.size() <= 15) {
        // The counter runs round the slots, so the colour stored longest ago is replaced first.
        ParsedColour& slot = parsed_[next_parsed_++ % parsed_.size()];
        slot.spec.assign(spec.begin(), spec.end());
        slot.colour = colour;
    }
    return colour;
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
    // An unchanged text leaves no record, so it causes no repaint by itself.
    if (found == nullptr || found->text == text) {
        return;
    }
    // find() gives a const pointer; its offset in the list leads to the same item for writing.
    items_[static_cast<std::size_t>(found - items_.data())].text = std::move(text);
    record(changes_.retexted, id);
}

void Canvas::record(std::vector<ItemId>& list, ItemId id) {
    if (changes_.everything) {
        return;
    }
    if (changes_.removed.size() + changes_.retexted.size() >= kMostRecorded) {
        // This clears the flag along with both lists, so the flag must be set afterwards.
        forget_changes();
        changes_.everything = true;
        return;
    }
    list.push_back(id);
}

void Canvas::delete_tag(std::string_view tag) {
    // Untagged items carry an empty tag, so without this check an empty tag would delete them all.
    if (tag.empty()) {
        return;
    }
    std::erase_if(items_, [this, tag](const Item& item) {
        if (item.tag != tag) {
            return false;
        }
        // The id is noted while the item still exists; the predicate runs once for each item.
        record(changes_.removed, item.id);
        return true;
    });
}

void Canvas::delete_all() {
    if (!items_.empty()) {
        changes_.everything = true;
    }
    // next_id_ is not reset, so an id kept from before cannot name a newer item.
    items_.clear();
}

// Looking at the last item is enough to find new ones, as it has the highest id: with created_from
// at 8, a last id of 7 means none was added.
bool Canvas::changed() const {
    return changes_.everything || !changes_.removed.empty() || !changes_.retexted.empty() ||
           (!items_.empty() && items_.back().id >= changes_.created_from);
}

void Canvas::forget_changes() {
    changes_.everything = false;
    changes_.created_from = next_id_;
    changes_.removed.clear();
    changes_.retexted.clear();
}

std::size_t Canvas::count_tagged(std::string_view tag) const {
    return static_cast<std::size_t>(std::count_if(
        items_.begin(), items_.end(), [tag](const Item& item) { return item.tag == tag; }));
}

namespace {

// A box grown about its centre to at least `reach` a side.
Box grown_to(const Box& box, double reach) {
    // Widens both ends equally: 100 to 110 with a reach of 30 is short by 20 and becomes 90 to
    // 120. A side already long enough stays as it is.
    const auto grow = [reach](double& low, double& high) {
        const double short_by = reach - (high - low);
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

// The far edges are left out, so boxes that merely touch do not both claim a point on their shared
// edge.
bool holds(const Box& box, double x, double y) {
    return x >= box.x1 && x < box.x2 && y >= box.y1 && y < box.y2;
}

}  // namespace

ItemId Canvas::item_at(double x, double y, double reach) const {
    // Newest first, so where items overlap the one created last is found.
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
        std::optional<Box> box = Box{item->x1, item->y1, item->x2, item->y2};
        if (item->kind == ItemKind::text) {
            // A text whose box cannot be had is passed over, and the search goes on to older
            // items.
            box = text_boxes_ ? text_boxes_(*item) : std::nullopt;
        }
        if (box && holds(grown_to(*box, reach), x, y)) {
            return item->id;
        }
    }
    // Ids start at 1, so 0 can stand for no item.
    return 0;
}

}  // namespace toolkit
