#include "toolkit/keysym.hpp"

#include <array>
#include <utility>

namespace toolkit {

namespace {

struct NamedKey {
    SDL_Keycode key;
    const char* name;
};

constexpr std::array kNamedKeys{
    NamedKey{SDLK_SPACE, "space"},
    NamedKey{SDLK_UP, "Up"},
    NamedKey{SDLK_DOWN, "Down"},
    NamedKey{SDLK_LEFT, "Left"},
    NamedKey{SDLK_RIGHT, "Right"},
    NamedKey{SDLK_LSHIFT, "Shift_L"},
    NamedKey{SDLK_RSHIFT, "Shift_R"},
    NamedKey{SDLK_LCTRL, "Control_L"},
    NamedKey{SDLK_RCTRL, "Control_R"},
    NamedKey{SDLK_LALT, "Alt_L"},
    NamedKey{SDLK_RALT, "Alt_R"},
    NamedKey{SDLK_LGUI, "Super_L"},
    NamedKey{SDLK_RGUI, "Super_R"},
    NamedKey{SDLK_CAPSLOCK, "Caps_Lock"},
    NamedKey{SDLK_NUMLOCKCLEAR, "Num_Lock"},
    NamedKey{SDLK_SCROLLLOCK, "Scroll_Lock"},
    NamedKey{SDLK_MODE, "Mode_switch"},
    NamedKey{SDLK_RETURN, "Return"},
    NamedKey{SDLK_ESCAPE, "Escape"},
    NamedKey{SDLK_BACKSPACE, "BackSpace"},
    NamedKey{SDLK_TAB, "Tab"},
    NamedKey{SDLK_DELETE, "Delete"},
    NamedKey{SDLK_INSERT, "Insert"},
    NamedKey{SDLK_HOME, "Home"},
    NamedKey{SDLK_END, "End"},
    NamedKey{SDLK_PAGEUP, "Prior"},
    NamedKey{SDLK_PAGEDOWN, "Next"},
    NamedKey{SDLK_PAUSE, "Pause"},
    NamedKey{SDLK_PRINTSCREEN, "Print"},
    NamedKey{SDLK_MENU, "Menu"},
    NamedKey{SDLK_KP_ENTER, "KP_Enter"},
    NamedKey{SDLK_KP_SPACE, "KP_Space"},
    NamedKey{SDLK_KP_8, "KP_Up"},
    NamedKey{SDLK_KP_2, "KP_Down"},
    NamedKey{SDLK_KP_4, "KP_Left"},
    NamedKey{SDLK_KP_6, "KP_Right"},
};

bool is_letter(SDL_Keycode key) {
    return key >= SDLK_a && key <= SDLK_z;
}

std::string letter_name(SDL_Keycode key, Uint16 modifiers) {
    const bool shifted = (modifiers & KMOD_SHIFT) != 0;
    const bool caps = (modifiers & KMOD_CAPS) != 0;
    const char lower = static_cast<char>('a' + (key - SDLK_a));
    return std::string(1, shifted != caps ? static_cast<char>(lower - 'a' + 'A') : lower);
}

std::string function_key_name(SDL_Keycode key) {
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        std::string name("F");
        name.append(std::to_string(key - SDLK_F1 + 1));
        return name;
    }
    return {};
}

// Names beyond the table come from SDL, made keysym-like ("Keypad 5" -> "Keypad_5"). The
// prefix keeps any of them from matching a name the game gives meaning to.
std::string fallback_name(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    if (name.empty()) {
        return "VoidSymbol";
    }
    for (char& c : name) {
        if (c == ' ') {
            c = '_';
        }
    }
    if (key >= 0x21 && key < 0x7f) {
        return name;
    }
    std::string prefixed("SDL_");
    prefixed.append(name);
    return prefixed;
}

}  // namespace

std::string keysym_name(SDL_Keycode key, Uint16 modifiers) {
    if (is_letter(key)) {
        return letter_name(key, modifiers);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key) {
            return named.name;
        }
    }
    if (std::string name = function_key_name(key); !name.empty()) {
        return name;
    }
    return fallback_name(key);
}

}  // namespace toolkit
