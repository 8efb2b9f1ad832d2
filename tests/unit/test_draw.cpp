/*
 * Checks what the game puts on its canvas, first as a list of items and then as pixels. The tests
 * that draw place the snake and the food by hand, call draw_objects(), game_loop() or game_over(),
 * and read canvas.items() or a Picture painted from the canvas. The order of the items is the
 * order of painting: the two labels, the banner if there is one, the segments, and the food last,
 * so a later item covers an earlier one. Several checks index the list by that order and fail if
 * it changes.
 */
#include <cstdlib>
#include "support/game_fixture.hpp"

TEST(LabelTexts, ScoreSoundAndBanner) {
    EXPECT_EQ(Coilrun::score_label_text(0), "Score: 0");
    EXPECT_EQ(Coilrun::score_label_text(597), "Score: 597");
    EXPECT_EQ(Coilrun::sound_label_text(true), "(S)Sound: ON");
    EXPECT_EQ(Coilrun::sound_label_text(false), "(S)Sound: OFF");
    EXPECT_EQ(Coilrun::banner_text(12),
              "GAME OVER\nScore: 12\nPress SPACE to Restart\nDesigned by Tovasko");
}

TEST_F(GameTest, LabelsSitAlongTheTop) {
    const toolkit::Item* score = game.canvas.find(game.score_text);
    const toolkit::Item* sound = game.canvas.find(game.sound_label);
    ASSERT_NE(score, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(std::pair(score->x1, score->y1), std::pair(50.0, 20.0));
    EXPECT_EQ(std::pair(sound->x1, sound->y1), std::pair(530.0, 20.0));
    EXPECT_EQ(score->font->family, "Arial");
    EXPECT_EQ(score->font->points, 14);
    EXPECT_EQ(sound->font->points, 12);
}

TEST_F(GameTest, RedrawMakesOneSegmentPerCellThenTheFood) {
    place({{200, 200}, {180, 200}, {160, 200}, {140, 200}}, Direction::RIGHT);
    game.food = {180, 200};
    game.draw_objects();
    // The second redraw has to replace the first: had the first one's items stayed, the list would
    // hold 2 + 5 + 5 = 12 items and not 7. The food shares a cell with the second segment and
    // still gets an item of its own.
    game.draw_objects();
    const auto& items = game.canvas.items();
    ASSERT_EQ(items.size(), 2u + 4u + 1u);
    for (std::size_t i = 0; i < 4; ++i) {
        const toolkit::Item& segment = items[2 + i];
        EXPECT_EQ(segment.tag, "snake");
        EXPECT_EQ(segment.kind, toolkit::ItemKind::rectangle);
        EXPECT_EQ(segment.x1, game.snake[i].x);
        EXPECT_EQ(segment.x2, game.snake[i].x + 20);
    }
    EXPECT_EQ(items.back().tag, "food");
    EXPECT_EQ(items.back().kind, toolkit::ItemKind::oval);
}

TEST_F(GameTest, PictureShowsSegmentsFoodOnTopAndTheLabels) {
    place({{200, 200}, {180, 200}, {160, 200}}, Direction::RIGHT);
    game.food = {180, 200};
    game.draw_objects();
    const Picture picture(game.canvas);
    EXPECT_EQ(picture.cell_centre({200, 200}), kSegmentFill);
    EXPECT_EQ(picture.cell_centre({160, 200}), kSegmentFill);
    EXPECT_EQ(picture.cell_centre({180, 200}), kFoodFill);
    // The food is a circle: its cell's corner still shows the segment under it.
    EXPECT_EQ(picture.at(181, 201), kSegmentFill);
    EXPECT_EQ(picture.cell_centre({300, 300}), kBackground);
    EXPECT_GT(picture.count(kWhite, 0, 0, 120, 40), 20);
    EXPECT_GT(picture.count(kWhite, 460, 0, 600, 40), 20);
}

TEST_F(GameTest, SnakeOnTheTopRowCoversTheLabel) {
    // These cells span x 20 to 80 and y 0 to 20, reaching the point (50, 20) where the score label
    // sits.
    place({{60, 0}, {40, 0}, {20, 0}}, Direction::RIGHT);
    game.food = kFarFood;
    game.draw_objects();
    const Picture picture(game.canvas);
    EXPECT_EQ(picture.count(kWhite, 20, 0, 80, 20), 0);
}

TEST_F(GameTest, BannerShowsInWhiteAndSegmentsCoverIt) {
    game.sound_on = false;
    game.food = kFarFood;
    // The head at (300, 200) steps down into (300, 220), the cell of the tail, and that ends the
    // game.
    place({{300, 200}, {320, 200}, {320, 220}, {300, 220}}, Direction::DOWN);
    game.score = 1;
    game.game_loop();
    ASSERT_FALSE(game.running);
    const auto& banner = game.canvas.items()[2];
    EXPECT_EQ(banner.text, "GAME OVER\nScore: 1\nPress SPACE to Restart\nDesigned by Tovasko");
    const Picture picture(game.canvas);
    EXPECT_GT(picture.count(kWhite, 150, 120, 450, 280), 500);
    // The 2 by 2 block of cells under the snake, less a pixel at its edges, lies in the middle of
    // the banner.
    EXPECT_EQ(picture.count(kWhite, 301, 201, 339, 239), 0);
    EXPECT_EQ(picture.cell_centre({300, 200}), kSegmentFill);
}

// Run with a fontconfig that offers no font at all (see tests/CMakeLists.txt); skipped where
// fonts are found, as in the rest of the suite.
TEST_F(GameTest, WithoutAnyFontEveryTextShowsAsBoxesAtEverySize) {
    const char* fonts = std::getenv("FONTCONFIG_FILE");
    // The null test has to come first, as a std::string may not be built from a null pointer.
    if (fonts == nullptr || std::string(fonts).find("no-fonts.conf") == std::string::npos) {
        GTEST_SKIP() << "runs only without fonts";
    }
    EXPECT_FALSE(toolkit::Window::fonts_available());
    game.food = kFarFood;
    game.game_over();
    // The first size comes back after another one. At 1.5 the score label's band runs from y 7 to
    // 52, as at() cuts off the halves.
    for (const double scale : {1.0, 1.5, 1.0}) {
        const int width = static_cast<int>(600 * scale);
        const int height = static_cast<int>(400 * scale);
        const Picture picture(game.canvas, width, height);
        const auto at = [scale](int v) { return static_cast<int>(v * scale); };
        EXPECT_GT(picture.count(kWhite, 0, at(5), at(110), at(35)), 20)
            << "score label at " << scale;
        EXPECT_GT(picture.count(kWhite, at(440), at(5), width, at(35)), 20) << "sound label";
        EXPECT_GT(picture.count(kWhite, at(100), at(120), at(500), at(280)), 400) << "banner";
    }
}
