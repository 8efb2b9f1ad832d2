/*
 * Leaves shapes to ShapesIntoFrame and answers the text calls with empty layouts, empty extents
 * and no drawing.
 */
#include "toolkit/paint/headless/headless_rasterizer.hpp"

#include "toolkit/paint/shapes_into_frame.hpp"

namespace toolkit::headless {

namespace {

class ShapesOnly final : public ShapesIntoFrame {
  public:
    void texts_at(const Fit&, double) override {}
    std::unique_ptr<TextLayout> lay_out(const std::string&, const Font&) override {
        // An empty layout and not null, since Painter dereferences what it gets to measure and
        // draw it.
        return std::make_unique<TextLayout>();
    }
    TextExtents measure(TextLayout&) override { return {}; }
    void text(TextLayout&, const Colour&, const TextPlacement&) override {}
};

}  // namespace

std::unique_ptr<Rasterizer> make_rasterizer() {
    return std::make_unique<ShapesOnly>();
}

}  // namespace toolkit::headless
