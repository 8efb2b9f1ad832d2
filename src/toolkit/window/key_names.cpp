/*
 * Makes key names from letters and function numbers, and finds a Latin letter for a key whose
 * active symbol is not one. The US rows serve twice: first_latin_layout probes a keymap at their
 * keycodes, and with_latin_fallback reads the letter off them when that search found no layout.
 */
#include "toolkit/window/key_names.hpp"

#include <array>

namespace toolkit::keys {

namespace {

constexpr Keysym kLowerA = 0x61;
constexpr Keysym kLowerZ = 0x7a;
constexpr Keysym kUpperA = 0x41;
constexpr Keysym kUpperZ = 0x5a;
constexpr Keysym kCaseStep = kLowerA - kUpperA;

// The three rows of letters on a US keyboard, from the keycode of their first key.
struct Row {
    Keycode first;
    const char* letters;
};
constexpr std::array<Row, 3> kUsRows{{{24, "qwertyuiop"}, {38, "asdfghjkl"}, {52, "zxcvbnm"}}};

Keysym lower(Keysym keysym) {
    return keysym >= kUpperA && keysym <= kUpperZ ? keysym + kCaseStep : keysym;
}

}  // namespace

std::string letter(char letter, bool upper) {
    const auto keysym = lower(static_cast<Keysym>(static_cast<unsigned char>(letter)));
    if (!is_latin_letter(keysym)) {
        return {};
    }
    // `keysym` is lower case by now, so one step down gives the capital: 0x71 'q' becomes 0x51
    // 'Q'.
    return std::string(1, static_cast<char>(upper ? keysym - kCaseStep : keysym));
}

std::string function_key(int number) {
    return number >= 1 && number <= 12 ? "F" + std::to_string(number) : std::string();
}

bool is_latin_letter(Keysym keysym) {
    return (keysym >= kLowerA && keysym <= kLowerZ) || (keysym >= kUpperA && keysym <= kUpperZ);
}

Keysym us_letter_at(Keycode keycode) {
    for (const Row& row : kUsRows) {
        for (Keycode at = 0; row.letters[at] != '\0'; ++at) {
            // Keycodes run on along a row: 26 is 24 + 2, so the third letter, 'e'.
            if (row.first + at == keycode) {
                return static_cast<Keysym>(row.letters[at]);
            }
        }
    }
    return 0;
}

std::optional<int> first_latin_layout(int layouts, const SymbolIn& symbol_in) {
    for (int layout = 0; layout < layouts; ++layout) {
        for (const Row& row : kUsRows) {
            for (Keycode at = 0; row.letters[at] != '\0'; ++at) {
                // One Latin letter on one of these keys is enough, and the lowest such layout
                // wins.
                if (is_latin_letter(symbol_in(row.first + at, layout))) {
                    return layout;
                }
            }
        }
    }
    return std::nullopt;
}

Keysym with_latin_fallback(Keysym active, bool upper, Keycode keycode,
                           std::optional<int> latin_layout, const SymbolIn& symbol_in) {
    if (is_latin_letter(active)) {
        // Returned in the case it came in; `upper` counts only for a letter found below.
        return active;
    }
    // A Latin layout without a letter on this key leaves `active` standing; the US rows are not
    // tried then.
    const Keysym latin =
        latin_layout ? lower(symbol_in(keycode, *latin_layout)) : us_letter_at(keycode);
    if (!is_latin_letter(latin)) {
        return active;
    }
    return upper ? latin - kCaseStep : latin;
}

}  // namespace toolkit::keys
