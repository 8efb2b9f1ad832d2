#include <gtest/gtest.h>

#include <ostream>

#include "support/key_table.hpp"
#include "toolkit/window/web/web_keys.hpp"

namespace {

class PageKeyTest : public ::testing::TestWithParam<support::KeyRow> {};

// A page's keydown named as the game names keys on every desktop.
TEST_P(PageKeyTest, IsNamedAsOnEverySystem) {
    const support::KeyRow& row = GetParam();
    EXPECT_EQ(toolkit::web::page_key_name(row.dom_key, row.dom_code, row.upper, row.right),
              row.name);
}

INSTANTIATE_TEST_SUITE_P(Keys, PageKeyTest, ::testing::ValuesIn(support::kKeyRows));

struct LayoutCase {
    const char* key;
    const char* code;
    bool upper;
    const char* name;
};

class PageLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// A letter key of a layout without Latin letters is named by its place; a Latin layout's own
// letter wins over its place (Dvorak's S is where a US O is); other keys are not named.
TEST_P(PageLayoutTest, LettersByTheirLayoutOrTheirPlace) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(toolkit::web::page_key_name(c.key, c.code, c.upper, false), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageLayoutTest,
    ::testing::Values(LayoutCase{"ы", "KeyS", false, "s"}, LayoutCase{"Ы", "KeyS", true, "S"},
                      LayoutCase{"s", "Semicolon", false, "s"}, LayoutCase{"o", "KeyS", false, "o"},
                      LayoutCase{".", "Period", false, ""}, LayoutCase{"F13", "F13", false, ""},
                      LayoutCase{"Dead", "BracketLeft", false, ""}, LayoutCase{"", "", false, ""}));

}  // namespace
