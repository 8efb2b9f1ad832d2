#pragma once

#include <cairo.h>

#include <array>
#include <optional>
#include <string>

#include "toolkit/paint/cairo/cairo_handles.hpp"
#include "toolkit/paint/rasterizer.hpp"

namespace toolkit::cairo {

// Whether fontconfig has any font at all: Pango always names its generic families.
bool fontconfig_has_fonts();

// Cairo for shapes, Pango with PangoCairo and fontconfig for texts: the Linux rasterizer. It
// paints into the toolkit's pixels, or, for tools, into any Cairo context (an SVG's, say).
class CairoRasterizer final : public Rasterizer {
  public:
    CairoRasterizer();
    ~CairoRasterizer() override;

    void target(const Pixels& pixels) override;
    // Paints into this context from now on; it stays the caller's.
    void target(cairo_t* cr);

    void begin(const Region* only) override;
    void finish() override;
    void fill(const Colour& colour) override;
    void clip(double x, double y, double width, double height) override;
    void fill_rect(const PixelRect& area, const Colour& colour) override;
    void oval(const PixelRect& box, const Colour& fill, const Colour& outline, int line) override;
    void texts_at(const Fit& fit, double scale) override;
    std::unique_ptr<TextLayout> lay_out(const std::string& text, const Font& font) override;
    TextExtents measure(TextLayout& layout) override;
    void text(TextLayout& layout, const Colour& colour, const TextPlacement& at) override;

  private:
    bool fills_by_hand() const { return own_pixels_ && clip_on_whole_pixels_; }
    void fill_by_hand(const PixelRect& area, const Colour& colour);
    void ready_cairo();

    PangoContextPtr context_;
    // A surface and its context over each of the pixels last given: as many as a platform
    // has buffers (two on Wayland), and one more for a buffer kept from before a resize.
    struct Kept {
        Pixels pixels;
        CairoSurfacePtr surface;
        CairoPtr cr;
    };
    std::array<Kept, 3> kept_;
    std::size_t next_kept_ = 0;
    Pixels pixels_;
    cairo_t* cr_ = nullptr;
    // Into the toolkit's own pixels, a box of whole pixels in one colour is filled by hand,
    // within what the paint may touch, while the clip lies on whole pixels: Cairo's setup of a
    // fill costs more than the few cells a tick paints.
    bool own_pixels_ = false;
    Region only_;
    PixelRect clip_;
    bool clip_on_whole_pixels_ = true;
    // Whether the paint is limited to only_, and whether Cairo's state is set up for it, with
    // the clip asked for before it was.
    bool limited_ = false;
    bool cairo_ready_ = false;
    std::optional<std::array<double, 4>> clip_pending_;
};

// Writes the canvas painted at `scale` to a PNG file; throws std::runtime_error when the file
// cannot be written.
void write_png(const Canvas& canvas, const std::string& path, double scale = 1.0);

}  // namespace toolkit::cairo
