#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "support/game_fixture.hpp"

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

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, GridFitTest,
    ::testing::Values(FitCase{600, 400, {1.0, 0, 0}}, FitCase{750, 500, {1.25, 0, 0}},
                      FitCase{777, 533, {1.25, 13, 16}}, FitCase{900, 600, {1.5, 0, 0}},
                      FitCase{1050, 700, {1.75, 0, 0}}, FitCase{1024, 768, {1.7, 2, 44}},
                      FitCase{619, 419, {1.0, 9, 9}}, FitCase{29, 19, {0.05, -1, -1}}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

namespace {

toolkit::Canvas one_segment_canvas() {
    toolkit::Canvas canvas(600, 400, "#1a1a1a");
    canvas.create_rectangle(100, 100, 120, 120, "#4CAF50", "#2e7d32", "snake");
    return canvas;
}

}  // namespace

TEST(Paint, SegmentHasSharpEdgesAtOneAndTwoTimes) {
    const toolkit::Canvas canvas = one_segment_canvas();
    const Picture once(canvas);
    EXPECT_EQ(once.at(110, 110), kSegmentFill);
    EXPECT_EQ(once.at(100, 110), (Rgb{0x2e, 0x7d, 0x32}));
    EXPECT_EQ(once.at(99, 110), kBackground);
    EXPECT_EQ(once.at(120, 110), kBackground);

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
        const auto in_a_cell = [&](int x, int y) {
            return std::any_of(std::begin(cells), std::end(cells), [&](Cell cell) {
                const auto [x0, y0] = corner(cell);
                return x >= x0 && y >= y0 && x < x0 + side && y < y0 + side;
            });
        };
        for (const Cell& cell : cells) {
            const auto [x0, y0] = corner(cell);
            int wrong = 0;
            for (int y = y0 - 1; y <= y0 + side; ++y) {
                for (int x = x0 - 1; x <= x0 + side; ++x) {
                    const bool outside = x < x0 || y < y0 || x >= x0 + side || y >= y0 + side;
                    const bool ring = x < x0 + line || y < y0 + line || x >= x0 + side - line ||
                                      y >= y0 + side - line;
                    if (x < 0 || y < 0 || x >= width || y >= height ||
                        (outside && in_a_cell(x, y))) {
                        continue;
                    }
                    const Rgb expected = outside ? kBackground : ring ? outline : kSegmentFill;
                    wrong += picture.at(x, y) == expected ? 0 : 1;
                }
            }
            EXPECT_EQ(wrong, 0) << width << "x" << height << ", the cell at " << cell.x << ", "
                                << cell.y;
        }
    }
}

TEST(Paint, WideWindowGetsBackgroundMarginsAroundTheCentredPicture) {
    const toolkit::Canvas canvas = one_segment_canvas();
    const Picture wide(canvas, 1200, 600);
    // The cell (100, 100) lands at 150 + 1.5 * 100.
    EXPECT_EQ(wide.at(150 + 165, 165), kSegmentFill);
    EXPECT_EQ(wide.at(10, 300), kBackground);
    EXPECT_EQ(wide.at(1190, 300), kBackground);
}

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

namespace {

// A screen's pixels in memory.
struct Screen {
    Screen(int width, int height) { buffer.remake(width, height); }
    toolkit::Pixels pixels() { return buffer.pixels(); }
    toolkit::PixelBuffer buffer;
};

bool same_pixels(Screen& a, Screen& b) {
    const toolkit::Pixels one = a.pixels();
    const toolkit::Pixels other = b.pixels();
    return std::memcmp(one.words, other.words,
                       static_cast<std::size_t>(one.stride) * one.height * sizeof(std::uint32_t)) ==
           0;
}

}  // namespace

// What the window keeps on screen, painted piece by piece, must always equal a fresh picture.
TEST(Paint, PaintingOnlyTheChangesEndsWithTheSamePicture) {
    for (const auto& [width, height] : {std::pair(600, 400), std::pair(1200, 600)}) {
        toolkit::Canvas canvas(600, 400, "#1a1a1a");
        const auto label = canvas.create_text(530, 20, "(S)Sound: OFF", {"Arial", 12}, "white");
        canvas.create_text(50, 20, "Score: 12", {"Arial", 14}, "white");
        const auto draw = [&canvas](int head_x) {
            canvas.delete_tag("snake");
            canvas.delete_tag("food");
            for (int x = head_x; x > head_x - 60; x -= 20) {
                canvas.create_rectangle(x, 0, x + 20, 20, "#4CAF50", "#2e7d32", "snake");
            }
            canvas.create_oval(200, 0, 220, 20, "#ff5252", "#c62828", "food");
        };
        draw(100);
        toolkit::Painter painter;
        Screen screen(width, height);
        painter.paint_changes(canvas, screen.pixels(), true);
        canvas.forget_changes();

        draw(120);
        canvas.set_text(label, "(S)Sound: ON");
        const toolkit::Region damage = painter.paint_changes(canvas, screen.pixels(), false);
        canvas.forget_changes();
        toolkit::PixelRect extents = damage.extents();
        EXPECT_LT(extents.height, height / 4) << "a small change repainted most of the window";

        draw(580);  // over the label to the edge; the label must come back once it has gone
        const toolkit::Region at_the_edge = painter.paint_changes(canvas, screen.pixels(), false);
        canvas.forget_changes();
        extents = at_the_edge.extents();
        EXPECT_GE(extents.y, 0);
        EXPECT_LE(extents.x + extents.width, width) << "damage reaches past the output";
        draw(180);
        painter.paint_changes(canvas, screen.pixels(), false);

        Screen fresh(width, height);
        painter.paint(canvas, fresh.pixels());
        EXPECT_TRUE(same_pixels(screen, fresh)) << width << "x" << height;
    }
}

// Changes scattered in more pieces than are worth putting on screen one by one: the whole
// picture is painted instead, and ends the same.
TEST(Paint, ScatteredChangesPastThePieceLimitPaintTheWholePicture) {
    toolkit::Canvas canvas(600, 400, "#1a1a1a");
    toolkit::Painter painter;
    Screen screen(600, 400);
    painter.paint_changes(canvas, screen.pixels(), true);
    canvas.forget_changes();
    const int scattered = static_cast<int>(toolkit::Painter::kMostPieces) + 8;
    for (int i = 0; i < scattered; ++i) {
        const int x = (i % 10) * 60;
        const int y = (i / 10) * 60;
        canvas.create_rectangle(x, y, x + 20, y + 20, "#4CAF50", "#2e7d32", "snake");
    }
    const toolkit::Region damage = painter.paint_changes(canvas, screen.pixels(), false);
    EXPECT_LE(damage.size(), toolkit::Painter::kMostPieces);
    Screen fresh(600, 400);
    painter.paint(canvas, fresh.pixels());
    EXPECT_TRUE(same_pixels(screen, fresh));
}

namespace {

// A board of snake cells, drawn afresh from scratch as the game draws each tick: every item
// deleted and created anew.
void draw_body(toolkit::Canvas& canvas, const std::vector<std::pair<int, int>>& cells,
               std::pair<int, int> food) {
    canvas.delete_tag("snake");
    canvas.delete_tag("food");
    for (const auto& [x, y] : cells) {
        canvas.create_rectangle(x, y, x + 20, y + 20, "#4CAF50", "#2e7d32", "snake");
    }
    canvas.create_oval(food.first, food.second, food.first + 20, food.second + 20, "#ff5252",
                       "#c62828", "food");
}

std::vector<std::pair<int, int>> long_body(int head_column) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 200; ++i) {
        const int column = head_column + i;
        cells.emplace_back((column % 30) * 20, 40 + (column / 30) * 20);
    }
    return cells;
}

}  // namespace

// Items deleted and created alike, in the same place of the order, cancel out: a tick of a
// long snake repaints its new head and its old tail, not the board.
TEST(Paint, ItemsRecreatedAlikeAreNotPaintedAgain) {
    toolkit::Canvas canvas(600, 400, "#1a1a1a", 20);
    canvas.create_text(50, 20, "Score: 0", {"Arial", 14}, "white");
    toolkit::Painter painter;
    Screen screen(600, 400);
    draw_body(canvas, long_body(1), {0, 300});
    painter.paint_changes(canvas, screen.pixels(), true);
    canvas.forget_changes();

    draw_body(canvas, long_body(1), {0, 300});
    EXPECT_TRUE(painter.paint_changes(canvas, screen.pixels(), false).empty())
        << "the same picture drawn anew";
    canvas.forget_changes();

    draw_body(canvas, long_body(0), {0, 300});
    const toolkit::Region damage = painter.paint_changes(canvas, screen.pixels(), false);
    canvas.forget_changes();
    ASSERT_EQ(damage.size(), 2u) << "the new head and the old tail";
    for (const toolkit::PixelRect& area : damage.areas()) {
        EXPECT_LE(area.width * area.height, 22 * 22) << "one cell and its edges";
    }
    Screen fresh(600, 400);
    painter.paint(canvas, fresh.pixels());
    EXPECT_TRUE(same_pixels(screen, fresh));
}

// Whatever changes, piece by piece, the screen ends as a fresh painting of the canvas: cells
// made, moved and dropped, food that moves under them, a label retexted, a rectangle brought
// over the others, at two sizes.
TEST(Paint, ChangesFoundByComparingEndAsTheFreshPicture) {
    for (const auto& [width, height] : {std::pair(600, 400), std::pair(900, 600)}) {
        toolkit::Canvas canvas(600, 400, "#1a1a1a", 20);
        const auto label = canvas.create_text(530, 20, "(S)Sound: ON", {"Arial", 12}, "white");
        toolkit::Painter painter;
        Screen screen(width, height);
        draw_body(canvas, long_body(5), {100, 300});
        painter.paint_changes(canvas, screen.pixels(), true);
        canvas.forget_changes();
        std::uint32_t random = 12345;
        const auto next = [&random](int below) {
            random = random * 1103515245u + 12345u;
            return static_cast<int>((random >> 16) % static_cast<std::uint32_t>(below));
        };
        for (int round = 0; round < 40; ++round) {
            draw_body(canvas, long_body(5 - round % 7 + next(3)), {next(30) * 20, next(20) * 20});
            if (next(4) == 0) {
                canvas.set_text(label, next(2) ? "(S)Sound: OFF" : "(S)Sound: ON");
            }
            if (next(5) == 0) {
                canvas.delete_tag("cover");
                const int x = next(29) * 20;
                canvas.create_rectangle(x, 20, x + 40, 60, "#ff0000", "", "cover");
            }
            painter.paint_changes(canvas, screen.pixels(), false);
            canvas.forget_changes();
            Screen fresh(width, height);
            painter.paint(canvas, fresh.pixels());
            ASSERT_TRUE(same_pixels(screen, fresh))
                << width << "x" << height << ", round " << round;
        }
    }
}

// A text replaced in its place by one of another size, font or wording is drawn as the new one,
// as a painter that never saw the old one draws it.
struct ReplacedText {
    const char* what;
    toolkit::Font before;
    toolkit::Font after;
    const char* text_after;
};

void PrintTo(const ReplacedText& c, std::ostream* out) {
    *out << c.what;
}

class ReplacedTextTest : public ::testing::TestWithParam<ReplacedText> {};

TEST_P(ReplacedTextTest, IsDrawnAsAFreshPainterDrawsIt) {
    const ReplacedText& c = GetParam();
    toolkit::Canvas canvas(600, 400, "#1a1a1a");
    canvas.create_text(300, 200, "Score: 12", c.before, "white", "label");
    toolkit::Painter painter;
    Screen screen(600, 400);
    painter.paint_changes(canvas, screen.pixels(), true);
    canvas.forget_changes();

    canvas.delete_tag("label");
    canvas.create_text(300, 200, c.text_after, c.after, "white", "label");
    painter.paint_changes(canvas, screen.pixels(), false);

    toolkit::Painter fresh_painter;
    Screen fresh(600, 400);
    fresh_painter.paint(canvas, fresh.pixels());
    EXPECT_TRUE(same_pixels(screen, fresh)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Paint, ReplacedTextTest,
    ::testing::Values(ReplacedText{"another size", {"Arial", 12}, {"Arial", 24}, "Score: 12"},
                      ReplacedText{
                          "another font", {"Arial", 14}, {"DejaVu Serif", 14}, "Score: 12"},
                      ReplacedText{"another text", {"Arial", 14}, {"Arial", 14}, "Score: 13"}));
