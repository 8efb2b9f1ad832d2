#pragma once

#include <SDL.h>

#include <string>

namespace toolkit {

// The X keysym name of a pressed key: "space", "s" or "S", "Up", "Shift_L", ...
// Letters are upper case when exactly one of Shift and Caps Lock is on; other modifiers
// do not change a name.
std::string keysym_name(SDL_Keycode key, Uint16 modifiers);

}  // namespace toolkit
