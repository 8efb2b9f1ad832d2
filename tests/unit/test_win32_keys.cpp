#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>

#include "toolkit/window/win32/win32_keys.hpp"

struct KeyCase {
    unsigned virtual_key;
    bool upper;
    const char* name;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << std::hex << "0x" << c.virtual_key << (c.upper ? " upper" : "");
}

class Win32KeyTest : public ::testing::TestWithParam<KeyCase> {};

// Windows' virtual keys named as the game names keys on every desktop.
TEST_P(Win32KeyTest, IsNamedAsX) {
    EXPECT_EQ(toolkit::win32::key_name(GetParam().virtual_key, GetParam().upper), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Win32KeyTest,
    ::testing::Values(KeyCase{'S', false, "s"}, KeyCase{'S', true, "S"}, KeyCase{'A', false, "a"},
                      KeyCase{'Z', true, "Z"}, KeyCase{VK_SPACE, false, "space"},
                      KeyCase{VK_SPACE, true, "space"}, KeyCase{VK_UP, false, "Up"},
                      KeyCase{VK_DOWN, false, "Down"}, KeyCase{VK_LEFT, false, "Left"},
                      KeyCase{VK_RIGHT, false, "Right"}, KeyCase{'7', false, "7"},
                      KeyCase{VK_F1, false, "F1"}, KeyCase{VK_ESCAPE, false, "Escape"},
                      KeyCase{VK_SHIFT, false, ""}, KeyCase{VK_CAPITAL, false, ""},
                      KeyCase{0xE9, false, ""}));
