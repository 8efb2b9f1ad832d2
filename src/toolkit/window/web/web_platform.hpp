#pragma once

#include <memory>

#include "toolkit/window/platform.hpp"

namespace toolkit::web {

// The page's canvas, its keys and pointers, its pixel ratio; the host owns the loop.
std::unique_ptr<Platform> open_platform(const Application& application);

}  // namespace toolkit::web
