#pragma once

#include <memory>

#include "toolkit/pads/pads.hpp"

namespace toolkit::sdl {

// Gamepads through SDL's game controllers: its mapping database (and SDL_GAMECONTROLLERCONFIG),
// its hot-plug and its rumble. A joystick SDL maps by no known layout steers by its first
// stick and hat and its first buttons. Empty, with the reason, where SDL's controllers cannot
// start.
std::unique_ptr<Pads> open_pads(std::string& problem);

}  // namespace toolkit::sdl
