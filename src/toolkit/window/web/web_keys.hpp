#pragma once

#include <string>
#include <string_view>

namespace toolkit::web {

// A key's name, as X names its keysym, from what a page's keydown tells of it: `key`, what the
// layout gives; `code`, its place; whether it is upper case (Shift xor Caps Lock) and the right
// one of two keys. A letter by the layout's own letter, or by its place where the layout gives
// no Latin one; digits, F1 to F12 and the keys of the toolkit's one list; empty for the rest.
std::string page_key_name(std::string_view key, std::string_view code, bool upper, bool right);

}  // namespace toolkit::web
