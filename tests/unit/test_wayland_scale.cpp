/*
 * Checks how a surface's logical size becomes buffer pixels and what a frame then sets for the
 * compositor. The table puts each scale through the same three questions, and two plain tests
 * cover the way back from an output's mode and equality. Fractional scales are counted in 120ths,
 * so 150 is 1.25.
 */
#include <gtest/gtest.h>

#include "toolkit/window/wayland/wayland_scale.hpp"

namespace {

using toolkit::Size;
using toolkit::wayland::SurfaceScale;

// The last three fields are what `scale` must give for `logical`. A fractional scale keeps the
// buffer scale at 1 and goes through the viewport, even at 120, which is exactly 1.
struct ScaleCase {
    const char* name;
    SurfaceScale scale;
    Size logical;
    Size pixels;
    int buffer_scale;
    bool viewport;
};

class SurfaceScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// The buffer's size, and what a frame tells the compositor, at whole and fractional scales.
TEST_P(SurfaceScaleTest, PixelsAndWhatAFrameSets) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(c.scale.pixels(c.logical), c.pixels);
    EXPECT_EQ(c.scale.buffer_scale(), c.buffer_scale);
    EXPECT_EQ(c.scale.through_viewport(), c.viewport);
}

INSTANTIATE_TEST_SUITE_P(
    WholeAndFractional, SurfaceScaleTest,
    ::testing::Values(
        ScaleCase{"one", SurfaceScale::whole(1), {600, 400}, {600, 400}, 1, false},
        ScaleCase{"two", SurfaceScale::whole(2), {600, 400}, {1200, 800}, 2, false},
        ScaleCase{"three", SurfaceScale::whole(3), {601, 401}, {1803, 1203}, 3, false},
        ScaleCase{
            "one_and_a_quarter", SurfaceScale::fractional(150), {600, 400}, {750, 500}, 1, true},
        ScaleCase{"one_and_a_half", SurfaceScale::fractional(180), {600, 400}, {900, 600}, 1, true},
        ScaleCase{"one_and_three_quarters",
                  SurfaceScale::fractional(210),
                  {600, 400},
                  {1050, 700},
                  1,
                  true},
        // Halves round away from zero: 1.5 and 301.5 pixels.
        ScaleCase{"halves_round_up", SurfaceScale::fractional(180), {1, 201}, {2, 302}, 1, true},
        ScaleCase{"just_under_a_half_rounds_down",
                  SurfaceScale::fractional(150),
                  {601, 401},
                  {751, 501},
                  1,
                  true},
        ScaleCase{
            "fractional_one", SurfaceScale::fractional(120), {600, 400}, {600, 400}, 1, true}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

// The fractional scale divides by its own 1.25 and not by the 2 passed in: 1250 becomes 1000,
// where the 2 would give 625.
TEST(SurfaceScale, ALogicalOutputIsItsModeAtTheSurfacesScale) {
    // Whole scales: the output's own.
    EXPECT_EQ(SurfaceScale::whole(2).logical_of_output({2000, 1500}, 2), (Size{1000, 750}));
    // Fractional: the surface's, as such a compositor reports its outputs' scales rounded up.
    EXPECT_EQ(SurfaceScale::fractional(150).logical_of_output({1250, 875}, 2), (Size{1000, 700}));
}

TEST(SurfaceScale, SameScaleSameValue) {
    EXPECT_EQ(SurfaceScale::whole(2), SurfaceScale::whole(2));
    // Both leave the pixel count as it is, but only the fractional one goes through the viewport,
    // so they must not pass for the same scale.
    EXPECT_NE(SurfaceScale::whole(1), SurfaceScale::fractional(120));
    EXPECT_NE(SurfaceScale::fractional(150), SurfaceScale::fractional(180));
}

}  // namespace
