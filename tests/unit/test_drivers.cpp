// How a subsystem chooses its driver: the first of its table that can run here and opens, with
// each one passed over named and why.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/drivers/driver_table.hpp"

namespace {

struct Made {
    std::string by;
};
using TestDriver = toolkit::Driver<Made, const std::string&>;

std::string no_device() {
    return "no device here";
}
std::unique_ptr<Made> refuses(std::string& problem, const std::string&) {
    problem = "refused to open";
    return nullptr;
}
std::unique_ptr<Made> fails_silently(std::string&, const std::string&) {
    return nullptr;
}
std::unique_ptr<Made> opens(std::string&, const std::string& by) {
    return std::make_unique<Made>(Made{by});
}

struct TableCase {
    const char* name;
    std::vector<TestDriver> table;
    const char* opened_by;  // null: none opens
    const char* skipped;
};

class DriverTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(DriverTableTest, TheFirstThatRunsAndOpensIsTakenAndTheOthersAreNamed) {
    const TableCase& c = GetParam();
    std::string skipped = "left from before";
    const std::unique_ptr<Made> made = TestDriver::open_first(c.table, skipped, "the table");
    if (c.opened_by == nullptr) {
        EXPECT_EQ(made, nullptr);
    } else {
        ASSERT_NE(made, nullptr);
    }
    EXPECT_EQ(skipped, c.skipped);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DriverTableTest,
    ::testing::Values(TableCase{"first",
                                {{"a", toolkit::runs_anywhere, opens}, {"b", no_device, opens}},
                                "a",
                                ""},
                      TableCase{"passes_one_that_cannot_run",
                                {{"a", no_device, opens}, {"b", toolkit::runs_anywhere, opens}},
                                "b",
                                ""},
                      TableCase{"none",
                                {{"a", no_device, opens},
                                 {"b", toolkit::runs_anywhere, refuses},
                                 {"c", toolkit::runs_anywhere, fails_silently}},
                                nullptr,
                                "a: no device here; b: refused to open; c: did not open"},
                      TableCase{"empty", {}, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef __EMSCRIPTEN__
// A platform is made in a constructor and throws where it cannot open: the table passes it
// over with what it said. (The page is built without catching, and none of its drivers throws.)
TEST(DriverTable, ADriverThatThrowsIsPassedOverWithWhatItSaid) {
    const std::vector<TestDriver> table = {
        {"a", toolkit::runs_anywhere,
         [](std::string&, const std::string&) -> std::unique_ptr<Made> {
             throw std::runtime_error("the server does not answer");
         }},
        {"b", toolkit::runs_anywhere, opens}};
    std::string skipped;
    EXPECT_NE(TestDriver::open_first(table, skipped, ""), nullptr);
    EXPECT_EQ(skipped, "");
    EXPECT_EQ(TestDriver::open_first(std::span(table).first(1), skipped, ""), nullptr);
    EXPECT_EQ(skipped, "a: the server does not answer");
}
#endif

// A driver that cannot run is never opened.
TEST(DriverTable, ADriverThatCannotRunIsNotTried) {
    static int opened = 0;
    const std::vector<TestDriver> table = {
        {"a", no_device, [](std::string&, const std::string&) -> std::unique_ptr<Made> {
             ++opened;
             return std::make_unique<Made>();
         }}};
    std::string skipped;
    EXPECT_EQ(TestDriver::open_first(table, skipped, ""), nullptr);
    EXPECT_EQ(opened, 0);
}

}  // namespace
