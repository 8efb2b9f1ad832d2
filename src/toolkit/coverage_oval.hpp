#pragma once

#include "toolkit/canvas.hpp"
#include "toolkit/pixels.hpp"

namespace toolkit {

// An oval smoothed by hand, for a drawing library whose own ovals are not (GDI's, and GDI+'s
// under Wine), or that has none: each pixel takes the fill in the share of it the oval covers,
// and the outline in the share the band `line` pixels wide along its edge covers. Only the
// pixels of `only` within `clip` are touched, each once.
void paint_coverage_oval(const Pixels& pixels, const PixelRect& box, const Colour& fill,
                         const Colour& outline, int line, const Region& only,
                         const PixelRect& clip);

}  // namespace toolkit
