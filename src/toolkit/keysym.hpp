#pragma once

#include <SDL.h>

#include <string>

namespace toolkit {

// The X keysym name of a pressed key: "space", "s" or "S", "Up", "minus", "KP_8", "Shift_L",
// ... for letters, digits, ASCII punctuation, function, navigation, editing, keypad and
// modifier keys. Letters are upper case when exactly one of Shift and Caps Lock is on, the
// keypad gives digits when exactly one of Num Lock and Shift is on; other modifiers do not
// change a name. Keys outside that set (media keys, say) get SDL's name behind "SDL_", which
// is no X keysym name.
std::string keysym_name(SDL_Keycode key, Uint16 modifiers);

}  // namespace toolkit
