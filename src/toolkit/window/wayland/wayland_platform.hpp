#pragma once

#include <memory>
#include <string>

#include "toolkit/window/platform.hpp"

namespace toolkit::wayland {

// A window on the compositor WAYLAND_DISPLAY names; null, with the reason in `why_not`, when
// it cannot be had, so that X11 can be tried next.
std::unique_ptr<Platform> open_platform(const Application& application, std::string& why_not);

}  // namespace toolkit::wayland
