#pragma once

#include <memory>

#include "toolkit/paint/rasterizer.hpp"

namespace toolkit::gdi {

// GDI into a DIB section, its ovals smoothed by coverage: the Windows rasterizer.
std::unique_ptr<Rasterizer> make_rasterizer();

// Whether the system has any font at all.
bool has_fonts();

}  // namespace toolkit::gdi
