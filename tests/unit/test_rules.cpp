/*
 * Plays single steps of the game on a 600 by 400 board of 20-unit cells and checks wrapping,
 * collision, eating, food placement and restart. Tests set the game's state directly and lay the
 * snake out with place, head cell first, then call move_snake for one bare step or tick for a step
 * with its cue and redraw. The order inside a tick is observed from a callback run at each tone. A
 * fatal step shows as running turned false with the body left as it was.
 */
#include <algorithm>
#include <set>

#include "support/game_fixture.hpp"
#include "toolkit/testing.hpp"

struct WrapCase {
    const char* name;
    Cell head;
    Direction heading;
    Cell entered;
};

void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

// GameTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WrapTest : public GameTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, HeadComesBackInOnTheOppositeEdge) {
    const WrapCase& c = GetParam();
    game.food = kFarFood;
    place({c.head}, c.heading);
    game.move_snake();
    ASSERT_TRUE(game.running);
    EXPECT_EQ(game.snake.front(), c.entered);
    EXPECT_EQ(game.snake.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    FourEdges, WrapTest,
    ::testing::Values(WrapCase{"RightEdge", {580, 60}, Direction::RIGHT, {0, 60}},
                      WrapCase{"LeftEdge", {0, 60}, Direction::LEFT, {580, 60}},
                      WrapCase{"TopEdge", {40, 0}, Direction::UP, {40, 380}},
                      WrapCase{"BottomEdge", {40, 380}, Direction::DOWN, {40, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, SteppingIntoTheTailCellEndsTheGameAndKeepsTheBody) {
    game.sound_on = false;
    game.food = kFarFood;
    // The head at (100, 100) goes down into (100, 120), the tail, which an ordinary step would
    // vacate. It still counts as body here.
    const std::vector<Cell> ring{{100, 100}, {120, 100}, {120, 120}, {100, 120}};
    place(ring, Direction::DOWN);
    game.move_snake();
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.snake, ring);
}

TEST_F(GameTest, EatingGrowsByOneAndScoresOne) {
    place({{100, 100}, {80, 100}, {60, 100}}, Direction::RIGHT);
    game.score = 0;
    game.food = {120, 100};
    game.move_snake();
    EXPECT_EQ(game.score, 1);
    EXPECT_EQ(game.snake, (std::vector<Cell>{{120, 100}, {100, 100}, {80, 100}, {60, 100}}));
    EXPECT_EQ(text_of(game.score_text), "Score: 1");
}

// Within the tick that eats: new food first, then the cue, then the redraw.
TEST_F(GameTest, TheEatCueSoundsAfterTheNewFoodAndBeforeTheRedraw) {
    place({{100, 100}, {80, 100}, {60, 100}}, Direction::RIGHT);
    game.food = {120, 100};
    // Puts the snake on the canvas at its old place; without it the search in the callback could
    // find no segment to read.
    game.draw_objects();
    struct AtTone {
        Cell food;
        std::string score_label;
        double first_segment_x;
    };
    std::vector<AtTone> seen;
    toolkit::testing::on_play(window.tone(), [&](int, int) {
        const auto segment =
            std::find_if(game.canvas.items().begin(), game.canvas.items().end(),
                         [](const toolkit::Item& item) { return item.tag == "snake"; });
        seen.push_back({game.food, text_of(game.score_text), segment->x1});
    });
    tick();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].food, (Cell{120, 100})) << "the cue came before the new food";
    EXPECT_EQ(seen[0].food, game.food);
    EXPECT_EQ(seen[0].score_label, "Score: 1");
    // The snake on the canvas is still the one drawn before the step.
    EXPECT_EQ(seen[0].first_segment_x, 100);
    // The two labels come first on the canvas, so item 2 is the first segment drawn, the head, now
    // at 120.
    EXPECT_EQ(game.canvas.items()[2].x1, 120) << "the tick did not redraw after the cue";
}

TEST_F(GameTest, FoodUnderTheBodyIsEatenOnlyWhenTheHeadComesBack) {
    game.food = {60, 100};  // under the tail
    place({{100, 100}, {80, 100}, {60, 100}}, Direction::RIGHT);
    game.move_snake();
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.snake.size(), 3u);
    // Around the board along the row and back onto the food cell.
    for (int step = 0; step < 27 && game.score == 0; ++step) {
        // The first step took the head to x 120. From there 23 steps reach 580, one more wraps to
        // 0 and three reach 60: 27 in all, exactly the loop's limit.
        game.move_snake();
    }
    EXPECT_EQ(game.score, 1);
    EXPECT_EQ(game.snake.front(), (Cell{60, 100}));
}

TEST_F(GameTest, SpawnFoodReachesEveryCellOfTheBoard) {
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 20000; ++i) {
        game.spawn_food();
        ASSERT_EQ(game.food.x % Coilrun::SIZE, 0);
        ASSERT_EQ(game.food.y % Coilrun::SIZE, 0);
        ASSERT_GE(game.food.x, 0);
        ASSERT_LT(game.food.x, Coilrun::WIDTH);
        ASSERT_GE(game.food.y, 0);
        ASSERT_LT(game.food.y, Coilrun::HEIGHT);
        seen.insert({game.food.x, game.food.y});
    }
    // 30 columns by 20 rows. The checks above keep every position on the grid, so 600 distinct
    // ones are the whole board; with even odds, 20000 draws give about 33 per cell.
    EXPECT_EQ(seen.size(), 600u);
}

TEST_F(GameTest, OnAFullBoardFoodStillLandsAndTheNextStepEndsTheGame) {
    game.sound_on = false;
    std::vector<Cell> every_cell;
    for (int y = 0; y < Coilrun::HEIGHT; y += Coilrun::SIZE) {
        for (int x = 0; x < Coilrun::WIDTH; x += Coilrun::SIZE) {
            every_cell.push_back({x, y});
        }
    }
    place(every_cell, Direction::RIGHT);
    // No cell is free, so the call has to return without holding out for one. The head at (0, 0)
    // then steps right into (20, 0), the second segment.
    game.spawn_food();
    game.move_snake();
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.snake.size(), 600u);
}

TEST_F(GameTest, RestartLaysOutAFreshGameAndKeepsTheSoundSetting) {
    game.sound_on = false;
    game.score = 7;
    game.running = false;
    place({{0, 0}}, Direction::UP);
    game.reset_game();
    EXPECT_EQ(game.score, 0);
    EXPECT_TRUE(game.running);
    EXPECT_FALSE(game.sound_on);
    EXPECT_EQ(game.direction, Direction::RIGHT);
    EXPECT_EQ(game.snake, (std::vector<Cell>{{100, 100}, {80, 100}, {60, 100}}));
    // Only the two labels until the next tick draws snake and food.
    ASSERT_EQ(game.canvas.items().size(), 2u);
    EXPECT_EQ(text_of(game.score_text), "Score: 0");
    EXPECT_EQ(text_of(game.sound_label), "(S)Sound: OFF");
}
