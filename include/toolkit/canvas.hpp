#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

using ItemId = int;

struct Colour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    bool present = false;

    // Accepts "#rrggbb" and "white"; an empty string means "not drawn".
    static Colour parse(std::string_view spec);
    bool operator==(const Colour&) const = default;
};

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
    ItemId id = 0;
    ItemKind kind = ItemKind::rectangle;
    // A text is centred on (x1, y1); a rectangle or oval fills the box (x1, y1)-(x2, y2).
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    Colour fill;
    Colour outline;
    std::string text;
    Font font;
    std::string tag;
};

// What happened to a canvas since its changes were last forgotten, so that whoever shows it
// can redo only that much.
struct CanvasChanges {
    // Everything may have changed: nothing shown so far can be kept.
    bool everything = true;
    // Items with this id or a higher one are new.
    ItemId created_from = 1;
    std::vector<ItemId> removed;
    std::vector<ItemId> retexted;
};

// The element with this id in a list kept in id order (items, or what is kept for them), or
// null. Ids grow with creation order, so lists in creation order are in id order.
template <typename List>
auto* find_by_id(List& list, ItemId id) {
    const auto it =
        std::lower_bound(list.begin(), list.end(), id,
                         [](const auto& element, ItemId wanted) { return element.id < wanted; });
    return (it != list.end() && it->id == id) ? &*it : nullptr;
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
    // Whoever paints the canvas tells where its texts lie, as only a painter can lay them out.
    using TextBoxes = std::function<std::optional<Box>(const Item&)>;
    void measure_texts_with(TextBoxes boxes) { text_boxes_ = std::move(boxes); }

    int width() const { return width_; }
    int height() const { return height_; }
    int grid() const { return grid_; }
    const Colour& background() const { return background_; }

    // After delete_all, or before the changes were ever forgotten, everything has changed.
    const CanvasChanges& changes() const { return changes_; }
    bool changed() const;
    // Called once the changes are shown; the record starts again from here.
    void forget_changes();

  private:
    ItemId add_shape(ItemKind kind, double x1, double y1, double x2, double y2,
                     std::string_view fill, std::string_view outline, std::string_view tag);
    Item& new_item(ItemKind kind);
    Colour colour_of(std::string_view spec);
    void record(std::vector<ItemId>& list, ItemId id);

    int width_;
    int height_;
    int grid_;
    Colour background_;
    std::vector<Item> items_;
    ItemId next_id_ = 1;
    CanvasChanges changes_;
    TextBoxes text_boxes_;
    // The colours parsed lately, by their specs.
    struct ParsedColour {
        std::string spec;
        Colour colour;
    };
    std::array<ParsedColour, 4> parsed_;
    std::size_t next_parsed_ = 0;
};

}  // namespace toolkit
