// What one read of the pads can hold: presses seen together in an order no one knows, a flood
// of events, and the focus lost and found with a button or the stick held through it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/game_fixture.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/window.hpp"

using toolkit::PadButton;
using toolkit::PadEvent;

namespace {

constexpr Direction kHeadings[] = {Direction::UP, Direction::DOWN, Direction::LEFT,
                                   Direction::RIGHT};

const char* name_of(Direction heading) {
    switch (heading) {
        case Direction::UP:
            return "up";
        case Direction::DOWN:
            return "down";
        case Direction::LEFT:
            return "left";
        case Direction::RIGHT:
            break;
    }
    return "right";
}

PadButton arrow(Direction heading) {
    switch (heading) {
        case Direction::UP:
            return PadButton::up;
        case Direction::DOWN:
            return PadButton::down;
        case Direction::LEFT:
            return PadButton::left;
        case Direction::RIGHT:
            break;
    }
    return PadButton::right;
}

Direction back_of(Direction heading) {
    switch (heading) {
        case Direction::UP:
            return Direction::DOWN;
        case Direction::DOWN:
            return Direction::UP;
        case Direction::LEFT:
            return Direction::RIGHT;
        case Direction::RIGHT:
            break;
    }
    return Direction::LEFT;
}

// The two turns off a heading, each a quarter turn.
std::pair<Direction, Direction> sides_of(Direction heading) {
    const bool across = heading == Direction::LEFT || heading == Direction::RIGHT;
    return across ? std::pair{Direction::UP, Direction::DOWN}
                  : std::pair{Direction::LEFT, Direction::RIGHT};
}

// Heading one way, the snake lies behind its head in a straight line, in the board's middle.
std::vector<Cell> body_heading(Direction heading) {
    const Direction back = back_of(heading);
    const int dx = back == Direction::LEFT ? -20 : back == Direction::RIGHT ? 20 : 0;
    const int dy = back == Direction::UP ? -20 : back == Direction::DOWN ? 20 : 0;
    return {{300, 200}, {300 + dx, 200 + dy}, {300 + 2 * dx, 200 + 2 * dy}};
}

// Two arrows first seen down in one read, heading one way: where the snake heads at once, and
// where once it has stepped, both still held.
struct Together {
    Direction heading;
    Direction first;
    Direction second;
    Direction at_once;
    Direction after_a_step;
};

void PrintTo(const Together& c, std::ostream* out) {
    *out << "heading " << name_of(c.heading) << ", " << name_of(c.first) << " with "
         << name_of(c.second);
}

std::vector<Together> together_cases() {
    std::vector<Together> cases;
    for (const Direction heading : kHeadings) {
        const auto [one_side, other_side] = sides_of(heading);
        const Direction back = back_of(heading);
        // A thumb rolled between a turn and the way back: the turn, then the way back over two
        // steps, never into the neck.
        cases.push_back({heading, back, one_side, one_side, back});
        cases.push_back({heading, other_side, back, other_side, back});
        // With the way the snake already heads: the turn.
        cases.push_back({heading, heading, one_side, one_side, one_side});
        // The way back with the way ahead: nothing.
        cases.push_back({heading, back, heading, heading, heading});
    }
    return cases;
}

class PressedTogether : public GameTest, public ::testing::WithParamInterface<Together> {
  protected:
    void SetUp() override {
        read({PadEvent::Kind::arrived, 1});
        game.food = kFarFood;
        place(body_heading(GetParam().heading), GetParam().heading);
    }
    void read(const PadEvent& event) {
        toolkit::testing::queue_pad(window, event);
        window.step();
    }
    void press_together(Direction one, Direction other) {
        PadEvent press{PadEvent::Kind::pressed, 1, arrow(one)};
        press.together = toolkit::pad_bit(arrow(other));
        read(press);
    }
};

TEST_P(PressedTogether, InEitherOrderTheTurnComesFirstAndNoneRunsIntoTheNeck) {
    const Together& c = GetParam();
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "the other order" : "as listed");
        place(body_heading(c.heading), c.heading);
        game.running = true;
        swapped ? press_together(c.second, c.first) : press_together(c.first, c.second);
        EXPECT_EQ(game.direction, c.at_once);
        tick();
        EXPECT_TRUE(game.running);
        EXPECT_EQ(game.direction, c.after_a_step);
        tick();
        EXPECT_TRUE(game.running) << "the snake ran into itself";
        read({PadEvent::Kind::released, 1, arrow(c.first)});
        read({PadEvent::Kind::released, 1, arrow(c.second)});
    }
}

INSTANTIATE_TEST_SUITE_P(EveryHeading, PressedTogether, ::testing::ValuesIn(together_cases()));

class PadReads : public GameTest {
  protected:
    void SetUp() override {
        read({PadEvent::Kind::arrived, 1});
        game.food = kFarFood;
    }
    void read(const PadEvent& event) {
        toolkit::testing::queue_pad(window, event);
        window.step();
    }
    void stick(double x, double y) { read({PadEvent::Kind::stick, 1, PadButton::south, x, y}); }
    void focus(bool focused) {
        ASSERT_TRUE(toolkit::testing::set_focused(window, focused));
        window.step();
    }
};

TEST_F(PadReads, AWayBackHeldBackIsForgottenOnceLetGoBeforeTheStep) {
    PadEvent press{PadEvent::Kind::pressed, 1, PadButton::left};
    press.together = toolkit::pad_bit(PadButton::up);
    read(press);
    read({PadEvent::Kind::released, 1, PadButton::left});
    tick();
    EXPECT_EQ(game.direction, Direction::UP);
}

TEST_F(PadReads, AStickLetGoInAnotherWindowTurnsWhenPushedAgain) {
    stick(0.0, -0.9);
    ASSERT_EQ(game.direction, Direction::UP);
    tick();
    read({PadEvent::Kind::pressed, 1, PadButton::right});
    ASSERT_EQ(game.direction, Direction::RIGHT);
    tick();
    focus(false);
    stick(0.0, 0.0);
    focus(true);
    stick(0.0, -0.9);
    EXPECT_EQ(game.direction, Direction::UP);
}

TEST_F(PadReads, AStickHeldThroughTheFocusTurnsOnlyOnceItMovesIntoANewWay) {
    stick(0.0, -0.9);
    tick();
    read({PadEvent::Kind::pressed, 1, PadButton::right});
    tick();
    focus(false);
    focus(true);
    stick(0.05, -0.9);
    EXPECT_EQ(game.direction, Direction::RIGHT) << "a stick held up all along pushed up anew";
    stick(0.0, 0.9);
    EXPECT_EQ(game.direction, Direction::DOWN);
}

TEST_F(PadReads, AButtonPressedElsewhereAndHeldIsNoPressUntilPressedAgain) {
    focus(false);
    read({PadEvent::Kind::pressed, 1, PadButton::down});
    focus(true);
    EXPECT_EQ(game.direction, Direction::RIGHT);
    read({PadEvent::Kind::released, 1, PadButton::down});
    read({PadEvent::Kind::pressed, 1, PadButton::down});
    EXPECT_EQ(game.direction, Direction::DOWN);
}

TEST_F(PadReads, AButtonHeldAsTheFocusGoesIsLetGoAndNotPressedAgainOnItsReturn) {
    read({PadEvent::Kind::pressed, 1, PadButton::back});
    ASSERT_FALSE(game.sound_on);
    focus(false);
    focus(true);
    read({PadEvent::Kind::released, 1, PadButton::back});
    EXPECT_FALSE(game.sound_on);
    read({PadEvent::Kind::pressed, 1, PadButton::back});
    EXPECT_TRUE(game.sound_on);
}

// More than a read takes: the loop reads again at once, and every event counts, in order.
TEST_F(PadReads, TwoHundredEventsInOneReadAreEveryOneTakenInOrder) {
    for (int i = 0; i < 99; ++i) {
        toolkit::testing::queue_pad(window, {PadEvent::Kind::pressed, 1, PadButton::back});
        toolkit::testing::queue_pad(window, {PadEvent::Kind::released, 1, PadButton::back});
    }
    toolkit::testing::queue_pad(window, {PadEvent::Kind::pressed, 1, PadButton::down});
    toolkit::testing::queue_pad(window, {PadEvent::Kind::pressed, 1, PadButton::left});
    int steps = 0;
    for (int wait = 0; wait == 0 && steps < 10; ++steps) {
        wait = window.step().wait_ms;
    }
    EXPECT_FALSE(game.sound_on) << "99 presses of Back";
    EXPECT_EQ(game.direction, Direction::LEFT) << "Down, then Left, the last two";
    EXPECT_GE(steps, 4) << "200 events a read of 64 at a time";
}

}  // namespace
