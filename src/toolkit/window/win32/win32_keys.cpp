#include "toolkit/window/win32/win32_keys.hpp"

#include <windows.h>

#include <array>
#include <utility>

namespace toolkit::win32 {

std::string key_name(unsigned virtual_key, bool upper) {
    if (virtual_key >= 'A' && virtual_key <= 'Z') {
        const char letter = static_cast<char>(upper ? virtual_key : virtual_key - 'A' + 'a');
        return std::string(1, letter);
    }
    if (virtual_key >= '0' && virtual_key <= '9') {
        return std::string(1, static_cast<char>(virtual_key));
    }
    if (virtual_key >= VK_F1 && virtual_key <= VK_F12) {
        return "F" + std::to_string(virtual_key - VK_F1 + 1);
    }
    static constexpr std::array<std::pair<unsigned, const char*>, 12> kNamed{{
        {VK_SPACE, "space"},
        {VK_UP, "Up"},
        {VK_DOWN, "Down"},
        {VK_LEFT, "Left"},
        {VK_RIGHT, "Right"},
        {VK_RETURN, "Return"},
        {VK_ESCAPE, "Escape"},
        {VK_TAB, "Tab"},
        {VK_BACK, "BackSpace"},
        {VK_DELETE, "Delete"},
        {VK_HOME, "Home"},
        {VK_END, "End"},
    }};
    for (const auto& [code, name] : kNamed) {
        if (code == virtual_key) {
            return name;
        }
    }
    return {};
}

}  // namespace toolkit::win32
