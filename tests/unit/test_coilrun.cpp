/*
 * Runs the game on a window kept in memory and checks its first step, its ticks and how long a cue
 * holds it. Cases given by seed cover what the constructor does before it returns, since it
 * already takes a step and may eat. The other tests put the snake and the food where they need
 * them and tick by hand. The last one measures the hold against the clock, using bounds that stay
 * true on a slow machine.
 */
#include <thread>

#include "support/game_fixture.hpp"
#include "support/skips.hpp"
#include "toolkit/testing.hpp"

// A seed and the state its game must be in once constructed. In both cases first_food is (120,
// 100), the cell the head steps into, where no food may lie afterwards: either it never did, or it
// was eaten and laid anew.
struct FirstTickCase {
    const char* name;
    std::uint32_t seed;
    Cell first_food;
    int score;
    std::vector<Cell> body;
    std::vector<int> tones;
};

class FirstTickTest : public ::testing::TestWithParam<FirstTickCase> {};

TEST_P(FirstTickTest, ConstructionTakesTheFirstStepAndArmsOneTick) {
    const FirstTickCase& c = GetParam();
    if (c.score > 0) {
        // Only this seed lays the first food right in front.
        SKIP_WHERE_SEEDS_DRAW_OTHERWISE();
    }
    toolkit::Window window{toolkit::Desktop::in_memory};
    std::vector<int> tones;
    // Hooked in before the game is made, as the constructor's own step may already play a cue.
    toolkit::testing::on_play(window.tone(), [&tones](int freq, int) { tones.push_back(freq); });
    Coilrun game(window, c.seed);
    EXPECT_EQ(game.score, c.score);
    EXPECT_EQ(game.snake, c.body);
    EXPECT_EQ(tones, c.tones);
    EXPECT_NE(game.food, c.first_food) << "the eaten food was not replaced";
    EXPECT_EQ(toolkit::testing::timers_armed(window), 1u);
    EXPECT_EQ(toolkit::testing::next_timer_delay_ms(window), Coilrun::SPEED);
    EXPECT_EQ(window.title(), "\xF0\x9F\x90\x8D Coilrun");
    EXPECT_EQ(game.canvas.width(), 600);
    EXPECT_EQ(game.canvas.height(), 400);
    EXPECT_TRUE(game.sound_on);
    EXPECT_TRUE(game.running);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, FirstTickTest,
    ::testing::Values(
        FirstTickCase{
            "FoodElsewhere", 1234u, {120, 100}, 0, {{120, 100}, {100, 100}, {80, 100}}, {}},
        // This seed lays the first food on (120, 100): eaten before anyone sees.
        FirstTickCase{"FoodInFront",
                      95u,
                      {120, 100},
                      1,
                      {{120, 100}, {100, 100}, {80, 100}, {60, 100}},
                      {880, 990}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, EachTickArmsExactlyTheNextOneAlsoAfterRestartsAndGameOver) {
    for (int round = 0; round < 5; ++round) {
        press("space");
        tick();
        tick();
        // Still one after a restart and two ticks: each tick replaces itself, and a restart must
        // not leave the old one running beside the new.
        EXPECT_EQ(toolkit::testing::timers_armed(window), 1u);
    }
    game.game_over();
    tick();
    EXPECT_EQ(toolkit::testing::timers_armed(window), 1u);
    EXPECT_EQ(toolkit::testing::next_timer_delay_ms(window), Coilrun::SPEED);
}

TEST_F(GameTest, TicksAfterGameOverChangeNothing) {
    game.food = kFarFood;
    // The head at (100, 100) turns down into the tail, which closes the square.
    place({{100, 100}, {120, 100}, {120, 120}, {100, 120}}, Direction::DOWN);
    tick();  // runs into (100, 120)
    ASSERT_FALSE(game.running);
    const std::vector<Cell> body = game.snake;
    const std::size_t items = game.canvas.items().size();
    // Set after the fatal tick, whose own drawing would otherwise count against the idle ones.
    game.canvas.forget_changes();
    for (int i = 0; i < 10; ++i) {
        tick();
    }
    EXPECT_EQ(game.snake, body);
    EXPECT_EQ(game.canvas.items().size(), items);
    EXPECT_FALSE(game.canvas.changed());
}

TEST_F(GameTest, FoodPositionsFollowTheSeed) {
    toolkit::Window other_window{toolkit::Desktop::in_memory};
    Coilrun same_seed(other_window, 1234u);
    EXPECT_EQ(same_seed.food, game.food);
}

// A silent cue keeps the game's rhythm: the tick holds the game as long as the cue would
// sound, and the next tick comes SPEED after that.
TEST_F(GameTest, WithoutASoundDeviceCuesAreSilentAndTheTicksGoOn) {
    using std::chrono::milliseconds;
    // The hold, from the tick's end and from its start: the cue's length lies between.
    const auto held_by_tick = [this] {
        // The cue starts at some moment between the two readings. The hold less the end is
        // therefore at most the cue's length, and the hold less the start at least that, however
        // slow the tick was.
        const auto start = std::chrono::steady_clock::now();
        tick();
        const auto end = std::chrono::steady_clock::now();
        const auto hold = window.tone().holding();
        EXPECT_TRUE(hold.has_value());
        EXPECT_EQ(toolkit::testing::next_timer_due(window), *hold + milliseconds(Coilrun::SPEED));
        return std::pair{*hold - end, *hold - start};
    };
    ASSERT_TRUE(game.sound_on);
    toolkit::testing::sound_as_on_a_desktop(window);
    place({{100, 100}, {80, 100}, {60, 100}}, Direction::RIGHT);
    game.food = {120, 100};
    const auto [eating_from_end, eating_from_start] = held_by_tick();
    EXPECT_EQ(game.score, 1);
    // The eating cue lasts 140 ms: a tick that took 5 ms might give 137 from its end and 142 from
    // its start.
    EXPECT_LE(eating_from_end, milliseconds(140));
    EXPECT_GE(eating_from_start, milliseconds(140));
    // The audio thread finds there is no device in its own time.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Gives up after three seconds, so a tone that never falls silent fails the check below
    // instead of hanging the test.
    while (!window.tone().silent() && std::chrono::steady_clock::now() < bound) {
        toolkit::testing::end_hold(window.tone());
        std::this_thread::yield();
    }
    EXPECT_TRUE(window.tone().silent());
    // Measured again now that the tone is known to be silent: the cue for dying must still hold
    // the game for its 400 ms.
    place({{100, 100}, {120, 100}, {120, 120}, {100, 120}}, Direction::DOWN);
    const auto [dying_from_end, dying_from_start] = held_by_tick();
    EXPECT_FALSE(game.running);
    EXPECT_LE(dying_from_end, milliseconds(400));
    EXPECT_GE(dying_from_start, milliseconds(400));
    EXPECT_EQ(toolkit::testing::timers_armed(window), 1u);
}
