#pragma once

#include <memory>

#include "toolkit/paint/rasterizer.hpp"

namespace toolkit::web {

// The browser's Canvas 2D for texts, the toolkit's own pixels for shapes: the page's
// rasterizer.
std::unique_ptr<Rasterizer> make_rasterizer();

// Whether the page can draw text: a document with a canvas to measure it on.
bool page_draws_text();

}  // namespace toolkit::web
