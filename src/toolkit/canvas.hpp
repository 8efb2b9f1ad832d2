#pragma once

#include <memory>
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
};

enum class ItemKind { text, rectangle, oval };

// An area of the picture, in its own coordinates.
struct Box {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

// The laid-out form of a text item lives with the item, so it goes when the item goes and is
// rebuilt only when the text changes.
struct TextLayout;
struct TextLayoutDeleter {
    void operator()(TextLayout* layout) const;
};
using TextLayoutCache = std::unique_ptr<TextLayout, TextLayoutDeleter>;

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
    mutable TextLayoutCache layout;
    // Where the item was last painted on screen; until it is, the item counts as changed.
    mutable Box painted;
    mutable bool on_screen = false;
};

// A retained drawing surface: it remembers its items in creation order and only records
// that it needs painting; a painter turns it into pixels.
class Canvas {
  public:
    Canvas(int width, int height, std::string_view background);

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

    int width() const { return width_; }
    int height() const { return height_; }
    const Colour& background() const { return background_; }

    // What changed since the last paint to the screen: areas that items have left, and items
    // not yet on screen. After delete_all, or before anything was shown, everything has.
    bool dirty() const { return dirty_; }
    bool everything_changed() const { return everything_changed_; }
    const std::vector<Box>& vacated() const { return vacated_; }
    void mark_clean();

  private:
    ItemId add_shape(ItemKind kind, double x1, double y1, double x2, double y2,
                     std::string_view fill, std::string_view outline, std::string_view tag);
    Item& new_item(ItemKind kind);
    void vacate(const Item& item);

    int width_;
    int height_;
    Colour background_;
    std::vector<Item> items_;
    ItemId next_id_ = 1;
    bool dirty_ = true;
    bool everything_changed_ = true;
    std::vector<Box> vacated_;
};

}  // namespace toolkit
