#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/canvas.hpp"
#include "toolkit/frames/pixels.hpp"
#include "toolkit/paint/fit.hpp"
#include "toolkit/paint/rasterizer.hpp"

namespace toolkit {

// What an item shows, but for a text's words and font: what the painter keeps of each item and
// compares first.
struct Look {
    ItemKind kind = ItemKind::rectangle;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    Colour fill;
    Colour outline;

    static Look of(const Item& item) {
        return {item.kind, item.x1, item.y1, item.x2, item.y2, item.fill, item.outline};
    }
};

// Turns a canvas into pixels: where each item lies on whole pixels and what changed is worked
// out here, the same on every system; a rasterizer makes the pixels. For a screen it also
// remembers what it last put there, each item's box and each text's layout by item id, so
// that only what changed is painted again.
class Painter {
  public:
    // On the system's own rasterizer.
    Painter();
    explicit Painter(std::unique_ptr<Rasterizer> rasterizer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Paints all of the target: the picture fitted, and around it, where the target is larger,
    // a surround of another shade than the picture's background.
    void paint(const Canvas& canvas, const Pixels& target);
    // The same onto what the rasterizer was last given to paint into, of this size.
    void paint(const Canvas& canvas, int output_width, int output_height);

    // The most pieces a repainted region has; past that the whole picture is painted.
    static constexpr std::size_t kMostPieces = 32;

    // Paints onto a screen that shows what this painter last painted there: only the areas
    // whose picture differs, unless `everything` asks for the whole picture. What differs is
    // found by comparing what each item shows, in painting order, not by which items are new:
    // an item deleted and one created alike in the same place of the order cancel out. Returns
    // the output pixels it painted, all within the output, until the next paint.
    const Region& paint_changes(const Canvas& canvas, const Pixels& target, bool everything);

    // Where an item lay, in the canvas's units, when it was last painted onto the screen.
    std::optional<Box> box_painted(ItemId id) const;

  private:
    // What a text showed of its own, and the box that lay in; its layout in that font, made
    // again whenever the text or the font is another, and what the layout covers at the scale
    // it was last measured at.
    struct Lettering {
        std::string text;
        Font font;
        Box box;
        std::unique_ptr<TextLayout> layout;
        TextExtents extents;
        std::optional<double> measured_at;
    };
    // One per canvas item, in the canvas's order.
    struct Painted {
        ItemId id = 0;
        Look look;
        // The item's pixels on the screen's fit, where it was last painted there.
        PixelRect shown;
        // A text's only: few items are texts, and the lists of the rest move lighter for it.
        std::unique_ptr<Lettering> lettering;
    };

    static bool shows(const Painted& painted, const Item& item);
    static bool shows_text(const Painted& painted, const Item& item);
    static Box box_of(const Painted& painted);
    void remember_all(const Canvas& canvas, const Fit& fit);
    // What `item` shows, into `now`; a text is laid out in `lettering` where one is given.
    void remember(Painted& now, const Item& item, const Fit& fit,
                  std::unique_ptr<Lettering> lettering);
    // Compares what the canvas shows now with what was painted, item by item in order, and
    // adds what differs to `damage`; false when so much differs that the whole is painted.
    bool compare_with_shown(const Canvas& canvas, const Fit& fit, Region& damage);
    Painted* next_spares(std::size_t count);
    // Items [from, to) alike to those shown from `shown_from` on: each keeps what was kept.
    void take_shown(std::size_t shown_from, std::size_t from, std::size_t to,
                    const std::vector<Item>& items);
    void take_in_smoothed_shapes(Region& damage);
    void take_new(const Item& item, const Fit& fit, Region& damage,
                  std::unique_ptr<Lettering> lettering = nullptr);
    void paint_within(const Canvas& canvas, const Fit& fit, const PixelRect& output,
                      const Region* only);
    void paint_item(const Fit& fit, const Item& item, Painted& painted);
    void paint_rectangle(const PixelRect& box, const Colour& fill, const Colour& outline, int line);
    void paint_text_as_boxes(const Fit& fit, const Item& item);
    Box text_box(const Item& item, Lettering& lettering);
    // The lettering's layout, made where there is none, measured at the texts' present scale.
    const TextExtents& laid_out(Lettering& lettering);
    void paint_text(const Fit& fit, const Item& item, Lettering& lettering);

    std::unique_ptr<Rasterizer> rasterizer_;
    std::vector<Painted> painted_;
    std::vector<Painted> spare_;
    // How many of spare_ hold what is being compared; the rest are kept for their memory.
    std::size_t spare_used_ = 0;
    Region damage_;
    std::optional<Fit> screen_fit_;
    std::optional<double> texts_scale_;
    // How much larger than the picture's scale texts are drawn at the fit in hand.
    double text_ratio_ = 1.0;
};

}  // namespace toolkit
