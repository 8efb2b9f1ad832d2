/*
 * Paints small canvases into a Picture at a chosen size and reads the result back, by single
 * pixels with `at` and by colour totals over an area with `count`. The expected positions follow
 * from the scale and offset at which the 600 by 400 board fits the output. Exact colours are
 * compared, so a blended edge fails wherever a sharp one is expected. Each test builds its own
 * canvas and shares no state with the others.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "support/game_fixture.hpp"

namespace {

toolkit::Canvas one_segment_canvas() {
    toolkit::Canvas canvas(600, 400, "#1a1a1a");
    canvas.create_rectangle(100, 100, 120, 120, "#4CAF50", "#2e7d32", "snake");
    return canvas;
}

}  // namespace

// A rectangle from 100 to 120 covers pixels 100 to 119, so both 99 and 120 must still be
// background.
TEST(Paint, SegmentHasSharpEdgesAtOneAndTwoTimes) {
    const toolkit::Canvas canvas = one_segment_canvas();
    const Picture once(canvas);
    EXPECT_EQ(once.at(110, 110), kSegmentFill);
    EXPECT_EQ(once.at(100, 110), (Rgb{0x2e, 0x7d, 0x32}));
    EXPECT_EQ(once.at(99, 110), kBackground);
    EXPECT_EQ(once.at(120, 110), kBackground);

    // Doubled, the segment covers 200 to 239 and its outline is two pixels wide: 201 is still
    // outline, 203 already fill.
    const Picture twice(canvas, 1200, 800);
    EXPECT_EQ(twice.at(220, 220), kSegmentFill);
    EXPECT_EQ(twice.at(203, 220), kSegmentFill);
    EXPECT_EQ(twice.at(201, 220), (Rgb{0x2e, 0x7d, 0x32}));
    EXPECT_EQ(twice.at(199, 220), kBackground);
    EXPECT_EQ(twice.at(240, 220), kBackground);
}

// At every size every segment is the same whole number of pixels, the outline a ring of the
// scale rounded and the fill inside it: not one blended pixel on its cell.
TEST(Paint, SegmentsLieOnWholePixelsAtEverySize) {
    const std::pair<int, int> sizes[] = {{600, 400},  {750, 500},   {777, 533},
                                         {900, 600},  {1050, 700},  {1024, 768},
                                         {1200, 800}, {1799, 1201}, {450, 300}};
    const Rgb outline{0x2e, 0x7d, 0x32};
    for (const auto& [width, height] : sizes) {
        toolkit::Canvas canvas(600, 400, "#1a1a1a", 20);
        // Two cells touch the board's opposite corners, two are neighbours sharing an edge, and
        // one stands alone.
        const Cell cells[] = {{0, 0}, {100, 100}, {120, 100}, {580, 380}, {300, 200}};
        for (const Cell& cell : cells) {
            canvas.create_rectangle(cell.x, cell.y, cell.x + 20, cell.y + 20, "#4CAF50", "#2e7d32",
                                    "snake");
        }
        const Picture picture(canvas, width, height);
        const toolkit::Fit fit = toolkit::fit_picture(width, height, canvas);
        const int side = static_cast<int>(std::lround(20 * fit.scale));
        const int line = std::max(1, static_cast<int>(std::lround(fit.scale)));
        const auto corner = [&fit](Cell cell) {
            return std::pair(fit.offset_x + static_cast<int>(std::lround(cell.x * fit.scale)),
                             fit.offset_y + static_cast<int>(std::lround(cell.y * fit.scale)));
        };
        // The pixel just right of the cell at (100, 100) belongs to its neighbour at (120, 100),
        // so it can't be expected to show the board.
        const auto in_a_cell = [&](int x, int y) {
            return std::any_of(std::begin(cells), std::end(cells), [&](Cell cell) {
                const auto [x0, y0] = corner(cell);
                return x >= x0 && y >= y0 && x < x0 + side && y < y0 + side;
            });
        };
        for (const Cell& cell : cells) {
            const auto [x0, y0] = corner(cell);
            int wrong = 0;
            // The scan goes one pixel past the cell on each side, so paint spilling over the edge
            // is counted too.
            for (int y = y0 - 1; y <= y0 + side; ++y) {
                for (int x = x0 - 1; x <= x0 + side; ++x) {
                    const bool outside = x < x0 || y < y0 || x >= x0 + side || y >= y0 + side;
                    const bool ring = x < x0 + line || y < y0 + line || x >= x0 + side - line ||
                                      y >= y0 + side - line;
                    if (x < 0 || y < 0 || x >= width || y >= height ||
                        (outside && in_a_cell(x, y))) {
                        continue;
                    }
                    // Beside a cell at the board's edge may lie the surround: 1024x768 is taller
                    // in proportion than the board, which leaves strips above and below it.
                    const bool on_board = x >= fit.offset_x && y >= fit.offset_y &&
                                          x < fit.offset_x + 600 * fit.scale &&
                                          y < fit.offset_y + 400 * fit.scale;
                    const Rgb around = on_board ? kBackground : kSurround;
                    // `outside` must be asked first, since `ring` is also true of the pixels
                    // beyond the cell.
                    const Rgb expected = outside ? around : ring ? outline : kSegmentFill;
                    wrong += picture.at(x, y) == expected ? 0 : 1;
                }
            }
            EXPECT_EQ(wrong, 0) << width << "x" << height << ", the cell at " << cell.x << ", "
                                << cell.y;
        }
    }
}

// The board's edge in sight: around a board smaller than its window, a surround of another
// shade, up to the board's last pixel and no further.
TEST(Paint, AWindowLargerThanTheBoardShowsItsEdgeAgainstASurround) {
    const toolkit::Canvas canvas = one_segment_canvas();
    const Picture wide(canvas, 1200, 600, true);
    // The board lies from x 150 to 1049 at a scale of 1.5; the cell (100, 100) at 150 + 150.
    EXPECT_EQ(wide.at(150 + 165, 165), kSegmentFill);
    EXPECT_EQ(wide.at(10, 300), kSurround);
    EXPECT_EQ(wide.at(149, 300), kSurround);
    EXPECT_EQ(wide.at(150, 300), kBackground);
    EXPECT_EQ(wide.at(1049, 0), kBackground);
    EXPECT_EQ(wide.at(1049, 599), kBackground);
    EXPECT_EQ(wide.at(1050, 300), kSurround);
    // Two strips of 150 by 600 and not a pixel more, so the surround's colour appears nowhere on
    // the board.
    EXPECT_EQ(wide.count(kSurround, 0, 0, 1200, 600), 2 * 150 * 600);

    // At a scale of 1 the 500 spare rows split evenly, which puts the board on rows 250 to 649.
    const Picture tall(canvas, 600, 900, true);
    EXPECT_EQ(tall.at(300, 249), kSurround);
    EXPECT_EQ(tall.at(300, 250), kBackground);
    EXPECT_EQ(tall.at(300, 649), kBackground);
    EXPECT_EQ(tall.at(300, 650), kSurround);

    const Picture exact(canvas, 600, 400);
    EXPECT_EQ(exact.count(kBackground, 0, 0, 600, 400) + exact.count(kSegmentFill, 0, 0, 600, 400) +
                  exact.count({0x2e, 0x7d, 0x32}, 0, 0, 600, 400),
              600 * 400)
        << "at the board's own size every pixel is the board's";
}

// A board that is black itself is set apart by a grey.
TEST(Paint, ABlackBoardIsSetApartByAGrey) {
    const toolkit::Canvas canvas(600, 400, "#000000", 20);
    // The board keeps its scale of 1 and lies from x 300 to 899, so x 10 is surround and x 600 is
    // board.
    const Picture wide(canvas, 1200, 400);
    EXPECT_EQ(wide.at(10, 10), (Rgb{0x30, 0x30, 0x30}));
    EXPECT_EQ(wide.at(600, 10), (Rgb{0, 0, 0}));
}

// The oval leaves the square's corners bare, so (1, 1) still shows the first item, while the white
// square covers the corner at (35, 35).
TEST(Paint, LaterItemsCoverEarlierOnes) {
    toolkit::Canvas canvas(600, 400, "#1a1a1a");
    canvas.create_rectangle(0, 0, 40, 40, "#4CAF50", "", "snake");
    canvas.create_oval(0, 0, 40, 40, "#ff5252", "", "food");
    canvas.create_rectangle(30, 30, 40, 40, "#ffffff", "", "");
    const Picture picture(canvas);
    EXPECT_EQ(picture.at(20, 20), kFoodFill);
    EXPECT_EQ(picture.at(1, 1), kSegmentFill);
    EXPECT_EQ(picture.at(35, 35), kWhite);
}

TEST(Paint, TextIsCentredOnItsPoint) {
    toolkit::Canvas canvas(600, 400, "#1a1a1a");
    canvas.create_text(300, 200, "GAME OVER\nScore: 3", {"Arial", 24}, "white");
    const Picture picture(canvas);
    // The extents start inside out. With no white pixel found their midpoints would still be 300
    // and 200, and only the size checks at the end would fail.
    int left = 600, right = 0, top = 400, bottom = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 600; ++x) {
            if (picture.at(x, y) == kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_NEAR((left + right) / 2.0, 300, 3);
    EXPECT_NEAR((top + bottom) / 2.0, 200, 6);
    EXPECT_GT(right - left, 120);
    EXPECT_GT(bottom - top, 40);
}

TEST(Paint, LinesOfATextAlignOnTheirLeftEnds) {
    toolkit::Canvas canvas(600, 400, "#1a1a1a");
    canvas.create_text(300, 200, "I\nIIIIIIIIII", {"Arial", 24}, "white");
    const Picture picture(canvas);
    const auto leftmost_white = [&](int y1, int y2) {
        for (int x = 0; x < 600; ++x) {
            if (picture.count(kWhite, x, y1, x + 1, y2) > 0) {
                return x;
            }
        }
        return -1;
    };
    EXPECT_NEAR(leftmost_white(150, 200), leftmost_white(200, 250), 1);
}
