/*
 * Checks the name a key press gets when it goes through xkbcommon, for many keyboard layouts and
 * for each row of the shared key table. Both suites go through xkb_name(), which builds a real
 * keymap, sets the active layout and Shift, and asks the toolkit for the name. Letter keys have to
 * give a Latin letter even under a Cyrillic or Greek layout, while arrows and punctuation keep
 * what the active layout says.
 */
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

#include "support/key_table.hpp"
#include "toolkit/window/wayland/wayland_xkb_keys.hpp"

namespace {

// Keycodes of a PC keyboard, as X and Wayland number them.
constexpr xkb_keycode_t kKeyS = 39;       // S on a US keyboard
constexpr xkb_keycode_t kSemicolon = 47;  // ; on a US keyboard, S on Dvorak
constexpr xkb_keycode_t kUp = 111;
constexpr xkb_keycode_t kPeriod = 60;

// The layouts and variants are comma-separated lists matched by position, so two layouts without
// variants take ",". The active index counts from 0 in that list: 1 in "us,ru" is Russian.
struct LayoutCase {
    const char* name;
    const char* layouts;
    const char* variants;
    xkb_layout_index_t active;
    xkb_keycode_t key;
    bool shifted;
    const char* keysym;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyNames : public ::testing::TestWithParam<LayoutCase> {};

// A key's name as X11 and Wayland give it, through xkbcommon, in a keymap of these layouts.
std::string xkb_name(const char* layouts, const char* variants, xkb_layout_index_t active,
                     xkb_keycode_t key, bool shifted) {
    // Each xkb object is released by its own unref function. The state is declared last and so
    // goes first, before the keymap and the context.
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
    if (!context) {
        // This text, like the one for a missing keymap, equals no expected name, so the test fails
        // and shows the reason.
        return "(no xkb context)";
    }
    const xkb_rule_names names{"evdev", "pc105", layouts, variants, nullptr};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    if (!keymap) {
        return std::string("(no keymap for ") + layouts + ")";
    }
    std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap.get()),
                                                                 xkb_state_unref);
    // The state takes a mask of modifiers, so the index of Shift becomes a single bit; 0 means
    // nothing is held.
    const xkb_mod_mask_t shift =
        shifted ? 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT) : 0;
    // The last argument is the locked layout, the one that stays active without a key being held.
    xkb_state_update_mask(state.get(), shift, 0, 0, 0, 0, active);
    return toolkit::wayland::key_name(state.get(), key,
                                      toolkit::wayland::latin_layout_of(keymap.get()));
}

TEST_P(KeyNames, LetterKeysOfEveryLayoutReachTheirLatinLetter) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(xkb_name(c.layouts, c.variants, c.active, c.key, c.shifted), c.keysym);
}

// Dvorak is Latin already, so its own letters win: the key that is S on a US keyboard stays "o"
// there, and the semicolon key gives "s".
INSTANTIATE_TEST_SUITE_P(
    Layouts, KeyNames,
    ::testing::Values(LayoutCase{"Us", "us", "", 0, kKeyS, false, "s"},
                      LayoutCase{"UsShifted", "us", "", 0, kKeyS, true, "S"},
                      LayoutCase{"RussianAlone", "ru", "", 0, kKeyS, false, "s"},
                      LayoutCase{"RussianShifted", "ru", "", 0, kKeyS, true, "S"},
                      LayoutCase{"RussianFirstOfTwo", "ru,us", ",", 0, kKeyS, false, "s"},
                      LayoutCase{"RussianSecondOfTwo", "us,ru", ",", 1, kKeyS, false, "s"},
                      LayoutCase{"UsFirstOfTwo", "us,ru", ",", 0, kKeyS, false, "s"},
                      LayoutCase{"Greek", "gr", "", 0, kKeyS, false, "s"},
                      LayoutCase{"DvorakTypesS", "us", "dvorak", 0, kSemicolon, false, "s"},
                      LayoutCase{"DvorakKeepsItsO", "us", "dvorak", 0, kKeyS, false, "o"},
                      LayoutCase{"French", "fr", "", 0, kKeyS, false, "s"},
                      LayoutCase{"RussianArrowStaysAnArrow", "ru,us", ",", 0, kUp, false, "Up"},
                      LayoutCase{"RussianPunctuationStaysItsOwn", "ru,us", ",", 0, kPeriod, false,
                                 "Cyrillic_yu"}),
    [](const auto& info) { return std::string(info.param.name); });

class XkbKeyTest : public ::testing::TestWithParam<support::KeyRow> {};

// Each key of the toolkit's list named through xkb as on every other system.
TEST_P(XkbKeyTest, IsNamedAsOnEverySystem) {
    const support::KeyRow& row = GetParam();
    EXPECT_EQ(xkb_name("us", "", 0, row.keycode, row.upper), row.name);
}

INSTANTIATE_TEST_SUITE_P(Keys, XkbKeyTest, ::testing::ValuesIn(support::kKeyRows));

}  // namespace
