#pragma once

#include "toolkit/canvas.hpp"
#include "toolkit/frames/pixels.hpp"

namespace toolkit {

// `over` laid on `under`, both 0x00RRGGBB words, in the share `coverage` of the pixel, 0 to 1.
std::uint32_t blend_words(std::uint32_t under, std::uint32_t over, double coverage);

// An oval smoothed by hand, for a drawing library whose own ovals are not (GDI's, and GDI+'s
// under Wine), or that has none: each pixel takes the fill in the share of it the oval covers,
// and the outline in the share the band `line` pixels wide along its edge covers. Only the
// pixels of `only` within `clip` are touched, each once.
void paint_coverage_oval(const Pixels& pixels, const PixelRect& box, const Colour& fill,
                         const Colour& outline, int line, const Region& only,
                         const PixelRect& clip);

}  // namespace toolkit
