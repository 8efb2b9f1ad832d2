#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/cairo_handles.hpp"
#include "toolkit/canvas.hpp"

namespace toolkit {

// Where the picture lands in an output of another size: scaled uniformly to the largest size
// that fits, centred on whole pixels. With a grid, the largest such size at which one step of
// the grid is a whole number of pixels, and never less than one pixel a step.
struct Fit {
    double scale = 1.0;
    int offset_x = 0;
    int offset_y = 0;
    bool operator==(const Fit&) const = default;

    // Outlines are whole pixels wide: the scale rounded, at least one.
    int line_width() const;
};

Fit fit_picture(int output_width, int output_height, int picture_width, int picture_height,
                int grid = 0);
Fit fit_picture(int output_width, int output_height, const Canvas& canvas);

// Whether any font can be had. Without one, Pango lays lines out at heights of no meaning, so
// texts are drawn as a box per character instead, the same at every size.
bool fonts_available();

// Turns a canvas into pixels. For a screen it also remembers what it last put there, each
// item's box and each text's layout by item id, so that only what changed is painted again.
class Painter {
  public:
    Painter();
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Paints the whole target surface: margins in the background colour, the picture fitted.
    void paint(const Canvas& canvas, cairo_surface_t* target);
    void paint(const Canvas& canvas, cairo_t* cr, int output_width, int output_height);

    // The most pieces a repainted region has; past that the whole picture is painted.
    static constexpr std::size_t kMostPieces = 32;

    // Paints onto a screen that shows the canvas as it was when its changes were last
    // forgotten: only the areas that changed since, unless `everything` asks for the whole
    // picture. Returns the output pixels it painted, all within the output.
    CairoRegionPtr paint_changes(const Canvas& canvas, cairo_t* cr, int output_width,
                                 int output_height, bool everything);

    // Throws std::runtime_error when the file cannot be written.
    void write_png(const Canvas& canvas, const std::string& path, double scale = 1.0);

  private:
    struct TextLayout;
    // One per canvas item, in the canvas's order: where it lies, and a text's layout.
    struct Painted {
        ItemId id = 0;
        Box box;
        std::unique_ptr<TextLayout> layout;
        bool kept = true;
    };

    void remember_all(const Canvas& canvas);
    // Applies the canvas's record and adds what it touched to `damage`; false when the record
    // is too long to paint piece by piece or does not match, and remember_all is needed.
    bool remember_changes(const Canvas& canvas, const Fit& fit, cairo_region_t* damage);
    Painted* painted(ItemId id);
    void paint_within(const Canvas& canvas, cairo_t* cr, const Fit& fit,
                      const cairo_region_t* only);
    void paint_item(cairo_t* cr, const Fit& fit, const Item& item, Painted& painted);
    Box box_of(const Item& item, Painted& painted);
    void paint_text(cairo_t* cr, const Item& item, Painted& painted);
    TextLayout& layout_for(const Item& item, Painted& painted);

    PangoContextPtr context_;
    std::vector<Painted> painted_;
    std::vector<Painted> spare_;
    std::optional<Fit> screen_fit_;
    std::optional<double> context_scale_;
    // How much larger than the picture's scale texts are drawn at the fit in hand.
    double text_ratio_ = 1.0;
};

}  // namespace toolkit
