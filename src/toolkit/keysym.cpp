/*
 * Turns an SDL key and its modifiers into a name in X's manner. Letters and digits are told by
 * their ranges, then come the tables and the keypad, then the function keys; a key that none of
 * these knows gets a name made from SDL's own, so the result is never empty. Modifiers alter only
 * the names of letters and of the keys in the keypad table.
 */
#include "toolkit/keysym.hpp"

#include <array>
#include <utility>

namespace toolkit {

namespace {

struct NamedKey {
    SDL_Keycode key;
    const char* name;
};

// The array's length is deduced from its rows, which is why each spells out its type; a key can be
// added without changing a count.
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
    NamedKey{SDLK_KP_DIVIDE, "KP_Divide"},
    NamedKey{SDLK_KP_MULTIPLY, "KP_Multiply"},
    NamedKey{SDLK_KP_MINUS, "KP_Subtract"},
    NamedKey{SDLK_KP_PLUS, "KP_Add"},
    NamedKey{SDLK_KP_EQUALS, "KP_Equal"},
};

// The printable ASCII keys that are not letters or digits, by their X names.
constexpr std::array kPunctuation{
    NamedKey{'!', "exclam"},       NamedKey{'"', "quotedbl"},    NamedKey{'#', "numbersign"},
    NamedKey{'$', "dollar"},       NamedKey{'%', "percent"},     NamedKey{'&', "ampersand"},
    NamedKey{'\'', "apostrophe"},  NamedKey{'(', "parenleft"},   NamedKey{')', "parenright"},
    NamedKey{'*', "asterisk"},     NamedKey{'+', "plus"},        NamedKey{',', "comma"},
    NamedKey{'-', "minus"},        NamedKey{'.', "period"},      NamedKey{'/', "slash"},
    NamedKey{':', "colon"},        NamedKey{';', "semicolon"},   NamedKey{'<', "less"},
    NamedKey{'=', "equal"},        NamedKey{'>', "greater"},     NamedKey{'?', "question"},
    NamedKey{'@', "at"},           NamedKey{'[', "bracketleft"}, NamedKey{'\\', "backslash"},
    NamedKey{']', "bracketright"}, NamedKey{'^', "asciicircum"}, NamedKey{'_', "underscore"},
    NamedKey{'`', "grave"},        NamedKey{'{', "braceleft"},   NamedKey{'|', "bar"},
    NamedKey{'}', "braceright"},   NamedKey{'~', "asciitilde"},
};

// The keypad's digit keys: their digit with Num Lock on, where they move the cursor without.
struct KeypadKey {
    SDL_Keycode key;
    const char* digit;
    const char* moving;
};
constexpr std::array kKeypad{
    KeypadKey{SDLK_KP_0, "KP_0", "KP_Insert"},
    KeypadKey{SDLK_KP_1, "KP_1", "KP_End"},
    KeypadKey{SDLK_KP_2, "KP_2", "KP_Down"},
    KeypadKey{SDLK_KP_3, "KP_3", "KP_Next"},
    KeypadKey{SDLK_KP_4, "KP_4", "KP_Left"},
    KeypadKey{SDLK_KP_5, "KP_5", "KP_Begin"},
    KeypadKey{SDLK_KP_6, "KP_6", "KP_Right"},
    KeypadKey{SDLK_KP_7, "KP_7", "KP_Home"},
    KeypadKey{SDLK_KP_8, "KP_8", "KP_Up"},
    KeypadKey{SDLK_KP_9, "KP_9", "KP_Prior"},
    KeypadKey{SDLK_KP_PERIOD, "KP_Decimal", "KP_Delete"},
};

// Null tells keysym_name to go on to its next source. The names are string literals, so the
// pointer stays good after the search.
const char* find_name(const auto& table, SDL_Keycode key) {
    for (const NamedKey& named : table) {
        if (named.key == key) {
            return named.name;
        }
    }
    return nullptr;
}

// As in X, Shift with Num Lock on gives the moving key, and the digit with it off.
const char* keypad_name(SDL_Keycode key, Uint16 modifiers) {
    // True when exactly one of Num Lock and Shift is on. SDLK_KP_7 is thus KP_7 with either alone,
    // and KP_Home with both or neither.
    const bool digits = ((modifiers & KMOD_NUM) != 0) != ((modifiers & KMOD_SHIFT) != 0);
    for (const KeypadKey& keypad : kKeypad) {
        if (keypad.key == key) {
            return digits ? keypad.digit : keypad.moving;
        }
    }
    return nullptr;
}

bool is_letter(SDL_Keycode key) {
    // SDL gives letter keys the codes of their lower-case ASCII letters, in one unbroken run,
    // whatever Shift does; the case is worked out in letter_name.
    return key >= SDLK_a && key <= SDLK_z;
}

std::string letter_name(SDL_Keycode key, Uint16 modifiers) {
    const bool shifted = (modifiers & KMOD_SHIFT) != 0;
    const bool caps = (modifiers & KMOD_CAPS) != 0;
    const char lower = static_cast<char>('a' + (key - SDLK_a));
    // Shift and Caps Lock cancel each other. For SDLK_c, `lower` is 'a' + 2 = 'c'; either one
    // alone makes it 'C', both together leave 'c'.
    return std::string(1, shifted != caps ? static_cast<char>(lower - 'a' + 'A') : lower);
}

std::string function_key_name(SDL_Keycode key) {
    // SDL's codes run on without a gap only from F1 to F12, so the subtraction below holds just
    // there: F5 is four past F1, plus one. Later function keys fall through to sdl_name.
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        std::string name("F");
        name.append(std::to_string(key - SDLK_F1 + 1));
        return name;
    }
    return {};
}

// Keys X has names for that are not in the tables here get SDL's name behind a prefix, which
// no X keysym name has, so none of them can be taken for a key the game gives meaning to.
std::string sdl_name(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // SDL answers with an empty string for a key it has no name for; those keys all share this one
    // name.
    if (name.empty()) {
        return "VoidSymbol";
    }
    // Keeps the name a single word: "Keypad 00" ends as "SDL_Keypad_00".
    for (char& c : name) {
        if (c == ' ') {
            c = '_';
        }
    }
    return "SDL_" + name;
}

}  // namespace

std::string keysym_name(SDL_Keycode key, Uint16 modifiers) {
    if (is_letter(key)) {
        return letter_name(key, modifiers);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        // A digit key's code is its ASCII character, so the cast alone gives the name; Shift does
        // not change it.
        return std::string(1, static_cast<char>(key));
    }
    // All three lookups are done before the loop starts. No key stands in more than one of the
    // tables, so at most one name is not null and their order does not matter.
    for (const char* name :
         {find_name(kNamedKeys, key), find_name(kPunctuation, key), keypad_name(key, modifiers)}) {
        if (name != nullptr) {
            return name;
        }
    }
    if (std::string name = function_key_name(key); !name.empty()) {
        return name;
    }
    return sdl_name(key);
}

}  // namespace toolkit
