/*
 * Names keys in two steps: sided_key settles which of two keys was pressed, and key_name names the
 * result. The table holds only sided codes for Shift, Control and Alt, so a plain VK_SHIFT handed
 * straight to key_name would get an empty name.
 */
#include "toolkit/window/win32/win32_keys.hpp"

#include <windows.h>

#include <array>
#include <utility>

#include "toolkit/window/key_names.hpp"

namespace toolkit::win32 {

namespace {

using keys::Named;

constexpr std::array<std::pair<unsigned, Named>, 24> kNamed{{
    {VK_SPACE, Named::space},
    {VK_UP, Named::up},
    {VK_DOWN, Named::down},
    {VK_LEFT, Named::left},
    {VK_RIGHT, Named::right},
    {VK_RETURN, Named::enter},
    {VK_ESCAPE, Named::escape},
    {VK_TAB, Named::tab},
    {VK_BACK, Named::backspace},
    {VK_DELETE, Named::delete_key},
    {VK_HOME, Named::home},
    {VK_END, Named::end},
    {VK_PRIOR, Named::page_up},
    {VK_NEXT, Named::page_down},
    {VK_INSERT, Named::insert},
    {VK_CAPITAL, Named::caps_lock},
    {VK_LSHIFT, Named::shift_left},
    {VK_RSHIFT, Named::shift_right},
    {VK_LCONTROL, Named::control_left},
    {VK_RCONTROL, Named::control_right},
    {VK_LMENU, Named::alt_left},
    {VK_RMENU, Named::alt_right},
    {VK_LWIN, Named::super_left},
    {VK_RWIN, Named::super_right},
}};

}  // namespace

std::string key_name(unsigned virtual_key, bool upper) {
    // Letter keys have the codes of the ASCII capitals, whatever the case typed, so `upper` has to
    // carry it.
    if (virtual_key >= 'A' && virtual_key <= 'Z') {
        return keys::letter(static_cast<char>(virtual_key), upper);
    }
    if (virtual_key >= '0' && virtual_key <= '9') {
        return std::string(1, static_cast<char>(virtual_key));
    }
    if (virtual_key >= VK_F1 && virtual_key <= VK_F12) {
        // The codes run without a gap: VK_F5 - VK_F1 + 1 is 5.
        return keys::function_key(static_cast<int>(virtual_key - VK_F1 + 1));
    }
    for (const auto& [code, named] : kNamed) {
        if (code == virtual_key) {
            return keys::name_of(named);
        }
    }
    return {};
}

unsigned sided_key(unsigned virtual_key, unsigned scan_code, bool extended) {
    switch (virtual_key) {
        case VK_SHIFT:
            // The extended flag does not tell the two Shifts apart, but their scan codes do. One
            // without a translation gives 0, which key_name leaves unnamed.
            return MapVirtualKeyW(scan_code, MAPVK_VSC_TO_VK_EX);
        case VK_CONTROL:
            return extended ? VK_RCONTROL : VK_LCONTROL;
        case VK_MENU:
            return extended ? VK_RMENU : VK_LMENU;
        default:
            return virtual_key;
    }
}

}  // namespace toolkit::win32
