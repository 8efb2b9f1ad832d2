#pragma once

#include <memory>

#include "toolkit/paint/rasterizer.hpp"

namespace toolkit::headless {

// Where no rasterizer of the system's opens: shapes painted by the toolkit itself, texts not
// at all, for want of a library that lays them out.
std::unique_ptr<Rasterizer> make_rasterizer();

}  // namespace toolkit::headless
