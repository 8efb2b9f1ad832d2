#pragma once

#include <memory>

#include "toolkit/window/platform.hpp"

namespace toolkit {

// The page's canvas, its keys and pointers, its pixel ratio; the host owns the loop.
std::unique_ptr<Platform> open_web_platform(const Application& application);

}  // namespace toolkit
