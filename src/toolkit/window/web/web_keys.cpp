/*
 * Tries one rule after another on a keydown's `key` and `code`: the first that fits gives the
 * name, and a key that fits none gets an empty one. The order matters for letters, where the
 * layout's own answer has to come before the key's place.
 */
#include "toolkit/window/web/web_keys.hpp"

#include <array>
#include <utility>

#include "toolkit/window/key_names.hpp"

namespace toolkit::web {

namespace {

using keys::Named;

constexpr std::array<std::pair<std::string_view, Named>, 15> kNamed{{
    {"ArrowUp", Named::up},
    {"ArrowDown", Named::down},
    {"ArrowLeft", Named::left},
    {"ArrowRight", Named::right},
    {"Enter", Named::enter},
    {"Escape", Named::escape},
    {"Tab", Named::tab},
    {"Backspace", Named::backspace},
    {"Delete", Named::delete_key},
    {"Home", Named::home},
    {"End", Named::end},
    {"PageUp", Named::page_up},
    {"PageDown", Named::page_down},
    {"Insert", Named::insert},
    {"CapsLock", Named::caps_lock},
}};

// Keys of which a keyboard has two, by their left one; the right one follows it.
constexpr std::array<std::pair<std::string_view, Named>, 4> kSided{{
    {"Shift", Named::shift_left},
    {"Control", Named::control_left},
    {"Alt", Named::alt_left},
    {"Meta", Named::super_left},
}};

bool is_letter(char c) {
    // Without the cast, a byte from 0x80 up would be negative where char is signed.
    return keys::is_latin_letter(static_cast<unsigned char>(c));
}

std::string function_key_of(std::string_view key) {
    // A lone F is too short to be a function key, and so goes on to the letter rule.
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') {
        return {};
    }
    int number = 0;
    for (const char digit : key.substr(1)) {
        if (digit < '0' || digit > '9') {
            return {};
        }
        // F12 gives 1, then 1 * 10 + 2 = 12.
        number = number * 10 + (digit - '0');
    }
    return keys::function_key(number);
}

}  // namespace

std::string page_key_name(std::string_view key, std::string_view code, bool upper, bool right) {
    if (code == "Space" || key == " ") {
        return keys::name_of(Named::space);
    }
    for (const auto& [dom, named] : kNamed) {
        if (dom == key) {
            return keys::name_of(named);
        }
    }
    for (const auto& [dom, left] : kSided) {
        if (dom == key) {
            // Rests on the order of Named: a value put between a left key and its right one would
            // give the right one a wrong name.
            return keys::name_of(static_cast<Named>(static_cast<int>(left) + (right ? 1 : 0)));
        }
    }
    if (std::string name = function_key_of(key); !name.empty()) {
        return name;
    }
    if (key.size() == 1 && is_letter(key[0])) {
        // The layout's letter already has its case, so `upper` is not needed.
        return std::string(key);
    }
    // A Cyrillic letter takes two bytes in UTF-8, so it fails the one-byte test above; with the
    // code KeyA it is named by code[3], the A, in the case `upper` asks for.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && is_letter(code[3])) {
        return keys::letter(code[3], upper);
    }
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        return std::string(key);
    }
    return {};
}

}  // namespace toolkit::web
