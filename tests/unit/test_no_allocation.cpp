// A tick in play, shown on the window, asks nothing of the heap once the game has run a while:
// its step, its redraw of every item and the paint of what changed reuse what the ticks before
// made. In a program of its own, as it counts every allocation the program makes.
#include <gtest/gtest.h>

#include "game/coilrun.hpp"
#include "support/allocation_count.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/window.hpp"

namespace {

// A body along the top rows, heading right with its food far behind it: the ticks counted
// neither eat nor end the game.
void play_a_long_body(Coilrun& game, int length) {
    game.snake.clear();
    for (int i = 0; i < length; ++i) {
        game.snake.push_back({(length - 1 - i) % 30 * 20, 20 + (length - 1 - i) / 30 * 20});
    }
    game.direction = Direction::RIGHT;
    game.food = {0, 380};
    game.sound_on = false;
}

long allocations_in_ticks(toolkit::Window& window, Coilrun& game, int ticks) {
    const long before = allocations_so_far();
    for (int i = 0; i < ticks; ++i) {
        toolkit::testing::fire_next_timer(window);
        toolkit::testing::present_now(window);
        EXPECT_TRUE(game.running);
    }
    return allocations_so_far() - before;
}

TEST(NoAllocation, ATickInPlayShownOnTheWindowAllocatesNothing) {
    for (const int length : {3, 25}) {
        toolkit::Window window{toolkit::Desktop::in_memory};
        Coilrun game(window, 1234u);
        play_a_long_body(game, length);
        // The lists and the painter's memory grow to what a tick needs in the first ticks.
        allocations_in_ticks(window, game, 5);
        EXPECT_EQ(allocations_in_ticks(window, game, 8), 0) << "a body of " << length;
    }
}

}  // namespace
