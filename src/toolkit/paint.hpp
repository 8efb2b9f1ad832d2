#pragma once

#include <cairo.h>

#include <cstddef>
#include <optional>
#include <string>

#include "toolkit/cairo_handles.hpp"
#include "toolkit/canvas.hpp"

namespace toolkit {

// Where the picture lands in an output of another size: scaled uniformly to the largest size
// that fits, centred on whole pixels.
struct Fit {
    double scale = 1.0;
    int offset_x = 0;
    int offset_y = 0;
    bool operator==(const Fit&) const = default;
};

Fit fit_picture(int output_width, int output_height, int picture_width, int picture_height);

class Painter {
  public:
    Painter();

    // Paints the whole target surface: margins in the background colour, the picture fitted.
    void paint(const Canvas& canvas, cairo_surface_t* target);
    void paint(const Canvas& canvas, cairo_t* cr, int output_width, int output_height);

    // The most pieces a repainted region has; past that the whole picture is painted.
    static constexpr std::size_t kMostPieces = 32;

    // Paints onto a screen that shows this canvas as last marked clean: only the areas that
    // changed since, unless `everything` asks for the whole picture. Returns the output pixels
    // it painted, all within the output, and records on the items where they now are.
    CairoRegionPtr paint_changes(const Canvas& canvas, cairo_t* cr, int output_width,
                                 int output_height, bool everything);

    // Throws std::runtime_error when the file cannot be written.
    void write_png(const Canvas& canvas, const std::string& path, double scale = 1.0);

  private:
    // With `only`, paints just the items whose painted boxes meet it.
    void paint_within(const Canvas& canvas, cairo_t* cr, const Fit& fit,
                      const cairo_region_t* only);
    void paint_item(cairo_t* cr, const Item& item);
    Box box_of(const Item& item);
    void paint_text(cairo_t* cr, const Item& item);
    TextLayout& layout_for(const Item& item);

    PangoContextPtr context_;
    std::optional<Fit> screen_fit_;
    std::optional<double> context_scale_;
};

}  // namespace toolkit
