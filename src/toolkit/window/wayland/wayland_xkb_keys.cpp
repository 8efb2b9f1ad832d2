/*
 * Names a key from xkbcommon's state and falls back on another layout of the same keymap for a
 * Latin letter. key_name takes the layout latin_layout_of found, so it need not search the layouts
 * for each key.
 */
#include "toolkit/window/wayland/wayland_xkb_keys.hpp"

#include <array>

#include "toolkit/window/key_names.hpp"

namespace toolkit::wayland {

namespace {

keys::SymbolIn first_level_in(xkb_keymap* keymap) {
    return [keymap](keys::Keycode keycode, int layout) -> keys::Keysym {
        const xkb_keysym_t* symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(
            keymap, keycode, static_cast<xkb_layout_index_t>(layout), 0, &symbols);
        // A key may have several symbols at this level, or none: the first one stands for it.
        return count > 0 ? symbols[0] : XKB_KEY_NoSymbol;
    };
}

}  // namespace

std::optional<int> latin_layout_of(xkb_keymap* keymap) {
    return keys::first_latin_layout(static_cast<int>(xkb_keymap_num_layouts(keymap)),
                                    first_level_in(keymap));
}

std::string key_name(xkb_state* state, xkb_keycode_t keycode, std::optional<int> latin_layout) {
    const xkb_keysym_t active = xkb_state_key_get_one_sym(state, keycode);
    // Lowering changes A but not a, 1 or Return. The lookup handed over below reads only level 0,
    // so the case has to go along separately.
    const bool upper = active != xkb_keysym_to_lower(active);
    const keys::Keysym keysym = keys::with_latin_fallback(
        active, upper, keycode, latin_layout, first_level_in(xkb_state_get_keymap(state)));
    std::array<char, 64> name{};
    if (keysym == XKB_KEY_NoSymbol || xkb_keysym_get_name(keysym, name.data(), name.size()) <= 0) {
        return {};
    }
    return name.data();
}

}  // namespace toolkit::wayland
