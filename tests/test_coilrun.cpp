/*
 * Drives the game by hand, one tick at a time, and looks at its state and at the timers its window
 * holds. The rule running through the tests is that exactly one tick is armed at any moment
 * checked, whether the game has just begun, been restarted, ended or gone without sound.
 */
#include "game_fixture.hpp"

TEST_F(GameTest, ConstructionTakesTheFirstStepAndArmsOneTick) {
    const std::vector<Cell> expected{{120, 100}, {100, 100}, {80, 100}};
    if (game.score == 0) {
        EXPECT_EQ(game.snake, expected);
    } else {
        // The first food happened to lie on (120, 100): eaten before the window is seen.
        EXPECT_EQ(game.snake.front(), expected.front());
    }
    EXPECT_EQ(window.timers_armed(), 1u);
    EXPECT_EQ(window.next_timer_delay_ms(), Coilrun::SPEED);
    EXPECT_EQ(window.title(), "\xF0\x9F\x90\x8D Coilrun");
    EXPECT_EQ(game.canvas.width(), 600);
    EXPECT_EQ(game.canvas.height(), 400);
    EXPECT_TRUE(game.sound_on);
    EXPECT_TRUE(game.running);
}

TEST_F(GameTest, EachTickArmsExactlyTheNextOneAlsoAfterRestartsAndGameOver) {
    // A key press that armed a tick without dropping the one pending would push the count above
    // one.
    for (int round = 0; round < 5; ++round) {
        press("space");
        tick();
        tick();
        EXPECT_EQ(window.timers_armed(), 1u);
    }
    game.game_over();
    tick();
    EXPECT_EQ(window.timers_armed(), 1u);
    EXPECT_EQ(window.next_timer_delay_ms(), Coilrun::SPEED);
}

TEST_F(GameTest, TicksAfterGameOverChangeNothing) {
    game.food = kFarFood;
    // The body fills a square of four cells, so the head at (100, 100) going down meets its own
    // tail.
    place({{100, 100}, {120, 100}, {120, 120}, {100, 120}}, Direction::DOWN);
    tick();  // runs into (100, 120)
    ASSERT_FALSE(game.running);
    const std::vector<Cell> body = game.snake;
    const std::size_t items = game.canvas.items().size();
    // Emptied after the fatal tick, so that any drawing seen below comes from the ten idle ones.
    game.canvas.mark_clean();
    for (int i = 0; i < 10; ++i) {
        tick();
    }
    EXPECT_EQ(game.snake, body);
    EXPECT_EQ(game.canvas.items().size(), items);
    EXPECT_FALSE(game.canvas.dirty());
}

TEST_F(GameTest, FoodPositionsFollowTheSeed) {
    toolkit::Window other_window;
    // The seed has to be the one the fixture's game was built with.
    Coilrun same_seed(other_window, 1234u);
    EXPECT_EQ(same_seed.food, game.food);
}

TEST_F(GameTest, WithoutASoundDeviceCuesAreSilentAndTheTicksGoOn) {
    ASSERT_FALSE(window.tone().has_device());
    ASSERT_TRUE(game.sound_on);
    place({{100, 100}, {80, 100}, {60, 100}}, Direction::RIGHT);
    // One cell of 20 ahead of the head, so the next tick eats it.
    game.food = {120, 100};
    tick();
    EXPECT_EQ(game.score, 1);
    place({{100, 100}, {120, 100}, {120, 120}, {100, 120}}, Direction::DOWN);
    tick();
    EXPECT_FALSE(game.running);
    EXPECT_EQ(window.timers_armed(), 1u);
}
