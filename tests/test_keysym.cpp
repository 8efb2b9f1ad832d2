/*
 * Checks how SDL key codes and modifier bits become X-style key names. One table fixes the exact
 * name for chosen pairs of key and modifiers. The fallback test then passes in other keys and
 * demands names that cannot be mistaken for those the game acts on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "toolkit/keysym.hpp"

struct KeysymCase {
    SDL_Keycode key;
    Uint16 modifiers;
    const char* name;
};

void PrintTo(const KeysymCase& c, std::ostream* out) {
    *out << c.name;
}

class KeysymTest : public ::testing::TestWithParam<KeysymCase> {};

TEST_P(KeysymTest, NamesFollowXKeysyms) {
    EXPECT_EQ(toolkit::keysym_name(GetParam().key, GetParam().modifiers), GetParam().name);
}

// Shift and Caps Lock cancel out on letters, so s with both stays "s"; Ctrl, Alt and Num Lock
// leave the case alone. On the keypad Num Lock selects the digit and Shift undoes that: SDLK_KP_8
// is "KP_8" with Num Lock but "KP_Up" with both.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysymTest,
    ::testing::Values(
        KeysymCase{SDLK_SPACE, KMOD_NONE, "space"}, KeysymCase{SDLK_s, KMOD_NONE, "s"},
        KeysymCase{SDLK_s, KMOD_LSHIFT, "S"}, KeysymCase{SDLK_s, KMOD_RSHIFT, "S"},
        KeysymCase{SDLK_s, KMOD_CAPS, "S"}, KeysymCase{SDLK_s, KMOD_CAPS | KMOD_LSHIFT, "s"},
        KeysymCase{SDLK_s, KMOD_LCTRL, "s"}, KeysymCase{SDLK_s, KMOD_LALT | KMOD_NUM, "s"},
        KeysymCase{SDLK_a, KMOD_SHIFT, "A"}, KeysymCase{SDLK_UP, KMOD_SHIFT, "Up"},
        KeysymCase{SDLK_DOWN, KMOD_NONE, "Down"}, KeysymCase{SDLK_LEFT, KMOD_CTRL, "Left"},
        KeysymCase{SDLK_RIGHT, KMOD_NONE, "Right"}, KeysymCase{SDLK_LSHIFT, KMOD_LSHIFT, "Shift_L"},
        KeysymCase{SDLK_RSHIFT, KMOD_NONE, "Shift_R"},
        KeysymCase{SDLK_LCTRL, KMOD_NONE, "Control_L"},
        KeysymCase{SDLK_RCTRL, KMOD_NONE, "Control_R"}, KeysymCase{SDLK_LALT, KMOD_NONE, "Alt_L"},
        KeysymCase{SDLK_CAPSLOCK, KMOD_NONE, "Caps_Lock"},
        KeysymCase{SDLK_RETURN, KMOD_NONE, "Return"}, KeysymCase{SDLK_F5, KMOD_NONE, "F5"},
        KeysymCase{SDLK_KP_SPACE, KMOD_NONE, "KP_Space"}, KeysymCase{SDLK_5, KMOD_NONE, "5"},
        KeysymCase{SDLK_MINUS, KMOD_NONE, "minus"}, KeysymCase{SDLK_PERIOD, KMOD_NONE, "period"},
        KeysymCase{SDLK_BACKSLASH, KMOD_NONE, "backslash"},
        KeysymCase{SDLK_QUOTE, KMOD_NONE, "apostrophe"}, KeysymCase{SDLK_KP_8, KMOD_NONE, "KP_Up"},
        KeysymCase{SDLK_KP_8, KMOD_NUM, "KP_8"},
        KeysymCase{SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, "KP_Up"},
        KeysymCase{SDLK_KP_PERIOD, KMOD_NUM, "KP_Decimal"},
        KeysymCase{SDLK_KP_MINUS, KMOD_NONE, "KP_Subtract"}),
    [](const auto& info) {
        // googletest needs unique test names. "s" and "S" each occur several times in the table,
        // so the row index goes first: rows 1 and 5 become 1_s and 5_s.
        std::string name = std::to_string(info.index) + "_" + info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

TEST(KeysymFallback, UnknownKeysNeverTakeAGameName) {
    // The element type is spelled out because SDL2's enumerators and the plain integer differ in
    // type, and a bare braced list could not deduce one.
    for (SDL_Keycode key : std::initializer_list<SDL_Keycode>{SDLK_VOLUMEUP, SDLK_AUDIOPLAY,
                                                              SDLK_APPLICATION, 0x40000fff}) {
        const std::string name = toolkit::keysym_name(key, KMOD_NONE);
        EXPECT_FALSE(name.empty());
        for (const char* taken : {"space", "s", "S", "Up", "Down", "Left", "Right"}) {
            EXPECT_NE(name, taken) << "key " << key;
        }
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_TRUE(name == "VoidSymbol" || name.rfind("SDL_", 0) == 0)
            << name << " could pass for an X keysym name";
    }
}
