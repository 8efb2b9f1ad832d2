#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace toolkit::keys {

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
