#pragma once

#include <xkbcommon/xkbcommon.h>

#include <optional>
#include <string>

namespace toolkit::wayland {

// The first of a keymap's layouts with Latin letters, worked out once per keymap.
std::optional<int> latin_layout_of(xkb_keymap* keymap);

// A pressed key's X keysym name in the keyboard's state: Shift and Caps Lock applied as X
// applies them, and a letter key of a layout without Latin letters named by its Latin letter.
// Empty for a key without a symbol.
std::string key_name(xkb_state* state, xkb_keycode_t keycode, std::optional<int> latin_layout);

}  // namespace toolkit::wayland
