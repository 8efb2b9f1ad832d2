/*
 * Checks how a 600 by 400 picture is scaled and centred in a window, first at a free scale and
 * then with cells of 20 units held to whole pixels. Each row gives a window size and the expected
 * scale, left offset and top offset.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "toolkit/paint/fit.hpp"

struct FitCase {
    int width;
    int height;
    toolkit::Fit fit;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, PictureScalesUniformlyAndCentres) {
    EXPECT_EQ(toolkit::fit_picture(GetParam().width, GetParam().height, 600, 400), GetParam().fit);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, FitTest,
    ::testing::Values(FitCase{600, 400, {1.0, 0, 0}}, FitCase{1200, 800, {2.0, 0, 0}},
                      FitCase{1200, 600, {1.5, 150, 0}}, FitCase{900, 900, {1.5, 0, 150}},
                      FitCase{300, 200, {0.5, 0, 0}}, FitCase{601, 400, {1.0, 0, 0}},
                      FitCase{0, 400, {1.0, 0, 0}}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

class GridFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(GridFitTest, OneCellIsTheLargestWholeNumberOfPixelsThatFits) {
    EXPECT_EQ(toolkit::fit_picture(GetParam().width, GetParam().height, 600, 400, 20),
              GetParam().fit);
}

// For 777x533 a cell may take 25.9 pixels across, so it gets 25: scale 1.25, a picture of 750x500,
// and halves of 27 and 33 cut to 13 and 16. At 29x19 the cell stays at one pixel and the offsets
// round down to -1.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, GridFitTest,
    ::testing::Values(FitCase{600, 400, {1.0, 0, 0}}, FitCase{750, 500, {1.25, 0, 0}},
                      FitCase{777, 533, {1.25, 13, 16}}, FitCase{900, 600, {1.5, 0, 0}},
                      FitCase{1050, 700, {1.75, 0, 0}}, FitCase{1024, 768, {1.7, 2, 44}},
                      FitCase{619, 419, {1.0, 9, 9}}, FitCase{29, 19, {0.05, -1, -1}}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });
