#pragma once

#include <memory>

#include "toolkit/paint/rasterizer.hpp"

namespace toolkit {

// GDI into a DIB section, its ovals smoothed by coverage: the Windows rasterizer.
std::unique_ptr<Rasterizer> make_gdi_rasterizer();

// Whether the system has any font at all.
bool gdi_has_fonts();

}  // namespace toolkit
