#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/canvas.hpp"
#include "toolkit/drivers/driver_table.hpp"
#include "toolkit/frames/pixels.hpp"
#include "toolkit/paint/fit.hpp"

namespace toolkit {

// Font sizes are points at the usual desktop resolution, whatever the output's scale.
constexpr double kDotsPerInch = 96.0;
// A font's size in the picture's units.
inline double em_of(const Font& font) {
    return font.points * kDotsPerInch / 72.0;
}

// What a text's layout covers about its origin, in the text's own units: its ink, and the
// logical box the font gives its lines.
struct TextExtents {
    Box ink;
    Box logical;
};

// Where a text goes: its layout's origin, in output pixels, and the scale the layout is drawn
// at from there.
struct TextPlacement {
    double x = 0.0;
    double y = 0.0;
    double scale = 1.0;
};

// A text laid out in its font, as a rasterizer draws it, each in its own kind. The painter
// keeps one per text item and has it made again when the item's text or font changes.
class TextLayout {
  public:
    virtual ~TextLayout() = default;
};

// Turns what the painter has placed on whole pixels into pixels: the one part of painting
// that depends on the system's drawing library, and only what differs there. Shapes are given
// in output pixels; a paint runs from begin() to finish(), and only then do the target's
// pixels hold it.
class Rasterizer {
  public:
    virtual ~Rasterizer() = default;

    // Paints into these from now on.
    virtual void target(const Pixels& pixels) = 0;

    // Limited to `only` when given, else over the whole target.
    virtual void begin(const Region* only) = 0;
    virtual void finish() = 0;
    // Fills all the paint may touch.
    virtual void fill(const Colour& colour) = 0;
    // Limits the rest of the paint further, to an area in output pixels.
    virtual void clip(double x, double y, double width, double height) = 0;

    // Every pixel of `area` in `colour`; nothing when it is empty.
    virtual void fill_rect(const PixelRect& area, const Colour& colour) = 0;
    // Smoothed: the fill the whole oval, the outline a line `line` pixels wide along its edge.
    virtual void oval(const PixelRect& box, const Colour& fill, const Colour& outline,
                      int line) = 0;

    // The scale texts are drawn at changed (or is set the first time): what was laid out is to
    // be measured anew. Called within a paint.
    virtual void texts_at(const Fit& fit, double scale) = 0;
    // `text` laid out in `font`.
    virtual std::unique_ptr<TextLayout> lay_out(const std::string& text, const Font& font) = 0;
    // What a layout covers at the texts' present scale.
    virtual TextExtents measure(TextLayout& layout) = 0;
    virtual void text(TextLayout& layout, const Colour& colour, const TextPlacement& at) = 0;
};

using RasterizerDriver = Driver<Rasterizer>;

// The system's rasterizers, in the order it prefers them.
std::span<const RasterizerDriver> rasterizer_drivers();

// The first of them that opens; where none does, one that paints shapes alone.
std::unique_ptr<Rasterizer> make_rasterizer();

// Whether any font can be had. Without one, the system's text layout lays lines out at heights
// of no meaning, so texts are drawn as a box per character instead, the same at every size.
bool fonts_available();

}  // namespace toolkit
