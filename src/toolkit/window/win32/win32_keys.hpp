#pragma once

#include <string>

namespace toolkit::win32 {

// A key's name as X names its keysym, from its Windows virtual-key code (the sided one of a
// Shift, Control or Alt key): letters by Shift xor Caps Lock, digits, F1 to F12 and the keys
// of the toolkit's one list; empty for keys it does not name. Windows gives the letter keys
// of Cyrillic, Greek and other layouts their Latin codes, so they are named by their Latin
// letter, as on the other desktops.
std::string key_name(unsigned virtual_key, bool upper);

// Which of the two keys a Shift, Control or Alt press was, from its scan code and whether it
// is an extended key, as a key message tells them; any other key's code as it is.
unsigned sided_key(unsigned virtual_key, unsigned scan_code, bool extended);

}  // namespace toolkit::win32
