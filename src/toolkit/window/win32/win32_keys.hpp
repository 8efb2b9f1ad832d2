#pragma once

#include <string>

namespace toolkit::win32 {

// A key's name as X names its keysym, from its Windows virtual-key code: letters by Shift xor
// Caps Lock, digits, Space, the arrows and the usual others; empty for keys the toolkit does
// not name. Windows gives the letter keys of Cyrillic, Greek and other layouts their Latin
// codes, so they are named by their Latin letter, as on the other desktops.
std::string key_name(unsigned virtual_key, bool upper);

}  // namespace toolkit::win32
