// What the painter finds has changed on a screen it painted, and what it paints again.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "support/game_fixture.hpp"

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

// One cell drawn anew with one thing of it other than before: the comparison finds it, paints
// only that cell, and the screen ends as a fresh painter paints the canvas.
struct RedrawnCell {
    const char* what;
    const char* fill;
    const char* outline;
    bool oval;
    int x;
};

void PrintTo(const RedrawnCell& c, std::ostream* out) {
    *out << c.what;
}

class RedrawnCellTest : public ::testing::TestWithParam<RedrawnCell> {};

TEST_P(RedrawnCellTest, IsFoundAndPaintedAlone) {
    const RedrawnCell& c = GetParam();
    toolkit::Canvas canvas(600, 400, "#1a1a1a", 20);
    const auto draw = [&canvas](const char* fill, const char* outline, bool oval, int x) {
        canvas.delete_tag("cell");
        canvas.create_rectangle(0, 0, 20, 20, "#4CAF50", "#2e7d32", "cell");
        if (oval) {
            canvas.create_oval(x, 100, x + 20, 120, fill, outline, "cell");
        } else {
            canvas.create_rectangle(x, 100, x + 20, 120, fill, outline, "cell");
        }
    };
    draw("#4CAF50", "#2e7d32", false, 200);
    toolkit::Painter painter;
    Screen screen(600, 400);
    painter.paint_changes(canvas, screen.pixels(), true);
    canvas.forget_changes();

    draw(c.fill, c.outline, c.oval, c.x);
    const toolkit::Region damage = painter.paint_changes(canvas, screen.pixels(), false);
    ASSERT_FALSE(damage.empty()) << "the change was not found";
    EXPECT_FALSE(damage.touches({0, 0, 20, 20})) << "the cell that stayed was painted again";

    toolkit::Painter fresh_painter;
    Screen fresh(600, 400);
    fresh_painter.paint(canvas, fresh.pixels());
    EXPECT_TRUE(same_pixels(screen, fresh));
}

INSTANTIATE_TEST_SUITE_P(
    Paint, RedrawnCellTest,
    ::testing::Values(RedrawnCell{"its fill alone", "#ff5252", "#2e7d32", false, 200},
                      RedrawnCell{"its outline alone", "#4CAF50", "#c62828", false, 200},
                      RedrawnCell{"its fill gone", "", "#2e7d32", false, 200},
                      RedrawnCell{"its kind alone", "#4CAF50", "#2e7d32", true, 200},
                      RedrawnCell{"its place alone", "#4CAF50", "#2e7d32", false, 220}));
