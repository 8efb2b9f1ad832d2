/*
 * Checks that an area of a painted frame is either broken into boxes of one colour that rebuild it
 * exactly, or refused with the caller's list left alone. Each case paints the same small board at
 * its own scale and asks for the boxes of one area. A refusal ends the test after a look at the
 * list. Otherwise the boxes are drawn into a second buffer as large as the frame, and the two are
 * compared pixel by pixel over the area.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/canvas.hpp"
#include "toolkit/paint.hpp"
#include "toolkit/solid_boxes.hpp"

namespace {

using toolkit::PixelRect;
using toolkit::SolidBox;

// A board with a body of cells, the food's oval and a label, painted at a scale.
struct Board {
    explicit Board(int scale_percent) {
        canvas.create_text(50, 20, "Score: 12", {"Arial", 14}, "white");
        for (int x = 100; x < 200; x += 20) {
            canvas.create_rectangle(x, 100, x + 20, 120, "#4CAF50", "#2e7d32", "snake");
        }
        canvas.create_oval(300, 200, 320, 220, "#ff5252", "#c62828", "food");
        // At 150 percent the frame is 900 by 600 while the canvas keeps its 600 by 400 units, so
        // the areas of the cases are in frame pixels.
        frame.remake(600 * scale_percent / 100, 400 * scale_percent / 100);
        toolkit::Painter().paint(canvas, frame.pixels());
    }

    toolkit::Canvas canvas{600, 400, "#1a1a1a", 20};
    toolkit::PixelBuffer frame;
};

struct AreaCase {
    std::string name;
    int scale_percent;
    PixelRect area;
    bool filled;
};

void PrintTo(const AreaCase& c, std::ostream* out) {
    *out << c.name;
}

class SolidBoxesTest : public ::testing::TestWithParam<AreaCase> {};

// Boxes that are taken cover their area once, each of one colour, and filled onto anything give
// back the area's pixels; an area that takes too many leaves the list as it was.
TEST_P(SolidBoxesTest, BoxesGiveBackTheAreaOrNothingIsTaken) {
    const AreaCase& c = GetParam();
    Board board(c.scale_percent);
    const toolkit::Pixels frame = board.frame.pixels();
    // The list starts with a box of its own, so a refusal that emptied it or added to it would
    // show. Accepted boxes come after this one, hence the minus one and the loop's start at the
    // second entry.
    std::vector<SolidBox> boxes{{1, 2, 3, 4, 0x123456}};
    const bool taken = toolkit::as_solid_boxes(frame, c.area, toolkit::kMostBoxesToFill, boxes);
    ASSERT_EQ(taken, c.filled);
    if (!taken) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].word, 0x123456u);
        return;
    }
    ASSERT_GT(boxes.size(), 1u);
    EXPECT_LE(boxes.size() - 1, toolkit::kMostBoxesToFill);
    toolkit::PixelBuffer copy;
    copy.remake(frame.width, frame.height);
    // One counter for each frame pixel, row by row. A hole leaves 0 and an overlap gives 2, which
    // comparing colours alone would miss when both boxes have the same colour.
    std::vector<int> covered(static_cast<std::size_t>(frame.width) * frame.height, 0);
    for (auto box = boxes.begin() + 1; box != boxes.end(); ++box) {
        // Must stop the test before the loops below, which use the box's coordinates as indexes
        // into both buffers.
        ASSERT_TRUE(toolkit::contains(c.area, {box->x, box->y, box->width, box->height}));
        for (int y = box->y; y < box->y + box->height; ++y) {
            for (int x = box->x; x < box->x + box->width; ++x) {
                copy.pixels().at(x, y) = box->word;
                ++covered[static_cast<std::size_t>(y) * frame.width + x];
            }
        }
    }
    for (int y = c.area.y; y < c.area.bottom(); ++y) {
        for (int x = c.area.x; x < c.area.right(); ++x) {
            ASSERT_EQ(covered[static_cast<std::size_t>(y) * frame.width + x], 1) << x << "," << y;
            ASSERT_EQ(copy.rgb_at(x, y), board.frame.rgb_at(x, y)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, SolidBoxesTest,
    ::testing::Values(AreaCase{"OneCell", 100, {100, 100, 20, 20}, true},
                      AreaCase{"ACellAndItsRim", 100, {99, 99, 22, 22}, true},
                      AreaCase{"TheHeadAndTheGround", 100, {79, 99, 42, 22}, true},
                      AreaCase{"TwoCellsScaled", 150, {164, 149, 62, 32}, true},
                      AreaCase{"TheGroundAlone", 150, {0, 400, 900, 200}, true},
                      AreaCase{"AFrameEdge", 100, {590, 390, 10, 10}, true},
                      AreaCase{"TheFoodsSmoothedEdge", 100, {299, 199, 22, 22}, false},
                      AreaCase{"TheLabel", 100, {10, 5, 80, 30}, false},
                      AreaCase{"TheWholeBoard", 100, {0, 0, 600, 400}, false}),
    [](const auto& info) {
        return info.param.name + "At" + std::to_string(info.param.scale_percent);
    });

}  // namespace
