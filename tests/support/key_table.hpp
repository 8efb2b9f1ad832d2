#pragma once

// Every key the toolkit names, as each system tells of it, and the one name each gets: the
// table each platform's naming is tested against, so that a key is named alike everywhere.
#include <ostream>

namespace support {

struct KeyRow {
    const char* name;
    // X's and Wayland's keycode on a PC keyboard with a US layout (evdev's code plus eight).
    unsigned keycode;
    // Windows' virtual-key code, the sided one for Shift, Control and Alt.
    unsigned virtual_key;
    // What a page's keydown tells: the key the layout gives, and its place.
    const char* dom_key;
    const char* dom_code;
    // Shift xor Caps Lock; the right one of two keys.
    bool upper = false;
    bool right = false;
};

inline constexpr KeyRow kKeyRows[] = {
    {"s", 39, 'S', "s", "KeyS"},
    {"S", 39, 'S', "S", "KeyS", true},
    {"a", 38, 'A', "a", "KeyA"},
    {"7", 16, '7', "7", "Digit7"},
    {"space", 65, 0x20, " ", "Space"},
    {"Up", 111, 0x26, "ArrowUp", "ArrowUp"},
    {"Down", 116, 0x28, "ArrowDown", "ArrowDown"},
    {"Left", 113, 0x25, "ArrowLeft", "ArrowLeft"},
    {"Right", 114, 0x27, "ArrowRight", "ArrowRight"},
    {"Return", 36, 0x0D, "Enter", "Enter"},
    {"Escape", 9, 0x1B, "Escape", "Escape"},
    {"Tab", 23, 0x09, "Tab", "Tab"},
    {"BackSpace", 22, 0x08, "Backspace", "Backspace"},
    {"Delete", 119, 0x2E, "Delete", "Delete"},
    {"Home", 110, 0x24, "Home", "Home"},
    {"End", 115, 0x23, "End", "End"},
    {"Prior", 112, 0x21, "PageUp", "PageUp"},
    {"Next", 117, 0x22, "PageDown", "PageDown"},
    {"Insert", 118, 0x2D, "Insert", "Insert"},
    {"Caps_Lock", 66, 0x14, "CapsLock", "CapsLock"},
    {"Shift_L", 50, 0xA0, "Shift", "ShiftLeft"},
    {"Shift_R", 62, 0xA1, "Shift", "ShiftRight", false, true},
    {"Control_L", 37, 0xA2, "Control", "ControlLeft"},
    {"Control_R", 105, 0xA3, "Control", "ControlRight", false, true},
    {"Alt_L", 64, 0xA4, "Alt", "AltLeft"},
    {"Alt_R", 108, 0xA5, "Alt", "AltRight", false, true},
    {"Super_L", 133, 0x5B, "Meta", "MetaLeft"},
    {"Super_R", 134, 0x5C, "Meta", "MetaRight", false, true},
    {"F1", 67, 0x70, "F1", "F1"},
    {"F12", 96, 0x7B, "F12", "F12"},
};

inline void PrintTo(const KeyRow& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace support
