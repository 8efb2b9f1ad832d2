#pragma once

#include <memory>

#include "toolkit/window/platform.hpp"

namespace toolkit::win32 {

// A window through user32, per-monitor DPI aware, its frame a DIB section.
std::unique_ptr<Platform> open_platform(const Application& application);

}  // namespace toolkit::win32
