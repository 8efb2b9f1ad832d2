#pragma once

#include <memory>
#include <string>

#include "toolkit/window/platform.hpp"

namespace toolkit::x11 {

// A window on the X server DISPLAY names; throws WindowError, with the reason, when the server
// cannot be reached or does not answer within kConnectBound.
std::unique_ptr<Platform> open_platform(const Application& application);

}  // namespace toolkit::x11
