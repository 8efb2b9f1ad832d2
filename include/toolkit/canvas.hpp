#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toolkit {

using ItemId = int;

// Channels of 0 to 255: a colour is only ever given as "#rrggbb".
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool present = false;

    // Accepts "#rrggbb" and "white"; an empty string means "not drawn".
    static Colour parse(std::string_view spec);
    // As one word: a painter compares hundreds of colours a tick.
    bool operator==(const Colour& other) const {
        std::uint32_t mine = 0;
        std::uint32_t theirs = 0;
        std::memcpy(&mine, this, sizeof mine);
        std::memcpy(&theirs, &other, sizeof theirs);
        return mine == theirs;
    }
};
static_assert(sizeof(Colour) == sizeof(std::uint32_t), "a colour is compared as one word");

struct Font {
    std::string family;
    int points = 12;
    bool operator==(const Font&) const = default;
};

enum class ItemKind { text, rectangle, oval };

// An area of the picture, in its own coordinates.
struct Box {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

struct Item {
    Item() = default;
    // Each member made once, in place: an item made empty and then filled in costs a tick with
    // a long body more than all the rest of its redraw.
    Item(ItemId id, ItemKind kind, const Box& box, Colour fill, Colour outline,
         std::string_view tag)
        : kind(kind),
          x1(box.x1),
          y1(box.y1),
          x2(box.x2),
          y2(box.y2),
          fill(fill),
          outline(outline),
          id(id),
          tag(tag) {}
    Item(ItemId id, double x, double y, Colour fill, std::string_view tag, std::string text,
         const Font* font)
        : kind(ItemKind::text),
          x1(x),
          y1(y),
          x2(x),
          y2(y),
          fill(fill),
          id(id),
          tag(tag),
          text(std::move(text)),
          font(font) {}

    ItemKind kind = ItemKind::rectangle;
    // A text is centred on (x1, y1); a rectangle or oval fills the box (x1, y1)-(x2, y2).
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    Colour fill;
    Colour outline;
    ItemId id = 0;
    // The tag and a text's font are held by the canvas for as long as it lives, one copy for
    // all the items that share it; a shape has no font.
    std::string_view tag;
    std::string text;
    const Font* font = nullptr;
};

class Painter;
class Window;
namespace testing {
struct CanvasSeams;
}

// A retained drawing surface: it remembers its items in creation order and only records
// that it needs painting; a painter turns it into pixels.
class Canvas {
  public:
    // With a grid, every shape lies on steps of that many units, and the picture is only ever
    // scaled so that one step is a whole number of device pixels: every cell the same size.
    Canvas(int width, int height, std::string_view background, int grid = 0);

    ItemId create_text(double x, double y, std::string text, const Font& font,
                       std::string_view fill, std::string_view tag = {});
    ItemId create_rectangle(double x1, double y1, double x2, double y2, std::string_view fill,
                            std::string_view outline, std::string_view tag = {});
    ItemId create_oval(double x1, double y1, double x2, double y2, std::string_view fill,
                       std::string_view outline, std::string_view tag = {});

    // Unknown ids are ignored, as a deleted item may still be named by its old id.
    void set_text(ItemId id, std::string text);
    void delete_tag(std::string_view tag);
    void delete_all();

    const std::vector<Item>& items() const { return items_; }
    const Item* find(ItemId id) const;
    std::size_t count_tagged(std::string_view tag) const;

    // The topmost item under a point, each item's box grown about its centre to at least
    // `reach` a side; 0 where there is none. A text's box is where it was last painted: one
    // not painted yet lies nowhere.
    ItemId item_at(double x, double y, double reach = 0.0) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int grid() const { return grid_; }
    const Colour& background() const { return background_; }

    // Whether anything changed since the changes were last forgotten: after delete_all, or
    // before they were ever forgotten, everything has.
    bool changed() const;
    // Called once the changes are shown; the record starts again from here.
    void forget_changes();

  private:
    // The window tells it where its texts lie, as only its painter can lay them out, and the
    // painter reads what changed.
    friend class Window;
    friend class Painter;
    friend struct testing::CanvasSeams;

    // What happened since the changes were last forgotten, so that whoever shows the canvas
    // can redo only that much.
    struct Changes {
        // Everything may have changed: nothing shown so far can be kept.
        bool everything = true;
        // Items with this id or a higher one are new.
        ItemId created_from = 1;
        // Items were deleted, or a text changed.
        bool altered = false;
    };
    using TextBoxes = std::function<std::optional<Box>(const Item&)>;
    void measure_texts_with(TextBoxes boxes) { text_boxes_ = std::move(boxes); }

    ItemId add_shape(ItemKind kind, double x1, double y1, double x2, double y2,
                     std::string_view fill, std::string_view outline, std::string_view tag);
    template <typename... Parts>
    ItemId add(Parts&&... parts);
    // The canvas's own copy of a tag, made the first time it is met; empty for none.
    std::string_view tag_of(std::string_view tag);
    const Font* font_of(const Font& font);

    int width_;
    int height_;
    int grid_;
    Colour background_;
    std::vector<Item> items_;
    ItemId next_id_ = 1;
    Changes changes_;
    TextBoxes text_boxes_;
    // A short text as two words and its length, so that two are told apart by comparing
    // words, not memory: a tick names the same colours and tag hundreds of times.
    struct ShortKey {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::size_t size = 0;
        static constexpr std::size_t kLongest = 16;
        static ShortKey of(std::string_view text);
        bool operator==(const ShortKey&) const = default;
    };
    // The last shape's specs and what they came to: a tick creates hundreds of shapes in a row
    // with the same colours and tag, each then known by three comparisons.
    struct ShapeSpecs {
        ShortKey fill;
        ShortKey outline;
        ShortKey tag;
        bool operator==(const ShapeSpecs&) const = default;
    };
    struct LastShape {
        ShapeSpecs specs;
        Colour fill;
        Colour outline;
        std::string_view tag;
        bool known = false;
    };
    LastShape last_shape_;
    // Every tag and font ever given, for the canvas's life, each where it was first put.
    std::vector<std::unique_ptr<const std::string>> tags_;
    std::vector<std::unique_ptr<const Font>> fonts_;
};

}  // namespace toolkit
