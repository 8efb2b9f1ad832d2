#pragma once

#include <memory>

#include "toolkit/pads/pads.hpp"

namespace toolkit::web {

// The page's gamepads through the Gamepad API's standard mapping (page_pads.js); none where
// the browser has no Gamepad API.
std::unique_ptr<Pads> open_pads(std::string& problem);

}  // namespace toolkit::web
