/*
 * Checks two steps in reading a Windows key: giving a virtual key its name, and telling the left
 * Shift, Control or Alt from the right. The names are checked against a table of rows from the
 * test support code, the sides against the rows listed here.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>

#include "support/key_table.hpp"
#include "toolkit/window/win32/win32_keys.hpp"

namespace {

class Win32KeyTest : public ::testing::TestWithParam<support::KeyRow> {};

// Windows' virtual keys named as the game names keys on every desktop.
TEST_P(Win32KeyTest, IsNamedAsOnEverySystem) {
    EXPECT_EQ(toolkit::win32::key_name(GetParam().virtual_key, GetParam().upper), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32KeyTest, ::testing::ValuesIn(support::kKeyRows));

TEST(Win32Keys, KeysOutsideTheListAndShiftOfNoSideAreNotNamed) {
    // The braces make the entries one type, which the loop's list needs. A key without a name
    // gives an empty string, not an error.
    for (const unsigned key : {unsigned{VK_SHIFT}, unsigned{VK_F13}, 0xE9u, unsigned{VK_OEM_1}}) {
        EXPECT_EQ(toolkit::win32::key_name(key, false), "") << std::hex << key;
    }
}

// The first three fields are what goes in, `sided` the key expected back. The two Control rows
// differ only in the extended bit, the two Shift rows only in the scan code. Keys without sides
// come back unchanged, as VK_UP does even with the bit set.
struct SideCase {
    unsigned virtual_key;
    unsigned scan_code;
    bool extended;
    unsigned sided;
};

class Win32SideTest : public ::testing::TestWithParam<SideCase> {};

// As a key message tells them: Shift by its scan code, Control and Alt by the extended bit.
TEST_P(Win32SideTest, ShiftControlAndAltAreToldApart) {
    const SideCase& c = GetParam();
    EXPECT_EQ(toolkit::win32::sided_key(c.virtual_key, c.scan_code, c.extended), c.sided);
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32SideTest,
                         ::testing::Values(SideCase{VK_SHIFT, 0x2A, false, VK_LSHIFT},
                                           SideCase{VK_SHIFT, 0x36, false, VK_RSHIFT},
                                           SideCase{VK_CONTROL, 0x1D, false, VK_LCONTROL},
                                           SideCase{VK_CONTROL, 0x1D, true, VK_RCONTROL},
                                           SideCase{VK_MENU, 0x38, false, VK_LMENU},
                                           SideCase{VK_MENU, 0x38, true, VK_RMENU},
                                           SideCase{'S', 0x1F, false, 'S'},
                                           SideCase{VK_UP, 0x48, true, VK_UP}));

}  // namespace
