#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace toolkit::keys {

// The keys named beside letters, digits and F1 to F12, which every platform's own table maps
// its codes to; their names are X's keysyms, as include/toolkit/window.hpp lists them. Of two
// keys alike, the right one follows the left.
enum class Named {
    space,
    up,
    down,
    left,
    right,
    enter,
    escape,
    tab,
    backspace,
    delete_key,
    home,
    end,
    page_up,
    page_down,
    insert,
    caps_lock,
    shift_left,
    shift_right,
    control_left,
    control_right,
    alt_left,
    alt_right,
    super_left,
    super_right,
};
inline constexpr std::array<const char*, 24> kNames{
    "space",     "Up",      "Down",      "Left",      "Right", "Return", "Escape",  "Tab",
    "BackSpace", "Delete",  "Home",      "End",       "Prior", "Next",   "Insert",  "Caps_Lock",
    "Shift_L",   "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R",  "Super_L", "Super_R",
};
static_assert(kNames.size() == static_cast<std::size_t>(Named::super_right) + 1,
              "a name for every named key");
inline std::string name_of(Named key) {
    return kNames[static_cast<std::size_t>(key)];
}
// A letter key's name: its letter, upper case when `upper` (Shift xor Caps Lock).
std::string letter(char letter, bool upper);
// "F1" to "F12"; empty for any other number.
std::string function_key(int number);

// Keysyms and keycodes as X and xkbcommon share them: keycodes are evdev codes plus eight.
using Keysym = std::uint32_t;
using Keycode = std::uint32_t;

bool is_latin_letter(Keysym keysym);

// The letter a key has on a US keyboard, lower case, by its position; 0 for other keys.
Keysym us_letter_at(Keycode keycode);

// A key's first-level symbol in one of a keymap's layouts (X calls them groups).
using SymbolIn = std::function<Keysym(Keycode keycode, int layout)>;

// The first of the layouts that puts Latin letters on the letter keys, if any does.
std::optional<int> first_latin_layout(int layouts, const SymbolIn& symbol_in);

// What a key is named when the active layout gives it `active`: that symbol, unless it is no
// Latin letter while the same key has one in the first Latin layout, or, in a keymap without
// any, at its place on a US keyboard; then that letter, upper case when `upper`. So a layout
// without Latin letters still reaches the game's letter commands, as GTK matches shortcuts.
Keysym with_latin_fallback(Keysym active, bool upper, Keycode keycode,
                           std::optional<int> latin_layout, const SymbolIn& symbol_in);

}  // namespace toolkit::keys
