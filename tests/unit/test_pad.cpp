/*
 * Checks the game pad from the stick's raw position up to its effect on the game.
 * stick_direction() is tested alone with a table; the PadTest cases then queue pad events on a
 * window in memory and step its loop, so that events take the same way through the window as the
 * game's other input. A playing cue holds the game, so the helpers end it before each step, and a
 * test that needs the cue still running queues its event directly. The last test uses a window
 * without a game, to see how long the loop may sleep.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/stick.hpp"
#include "support/game_fixture.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/window.hpp"

using toolkit::PadButton;
using toolkit::PadEvent;
using toolkit::testing::Rumble;

namespace {

// The direction the stick gave before goes in as held, since the answer depends on it; points is
// the answer expected, empty for none.
struct StickCase {
    const char* name;
    double x;
    double y;
    std::optional<Direction> held;
    std::optional<Direction> points;
};

void PrintTo(const StickCase& c, std::ostream* out) {
    *out << c.name;
}

class StickTable : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickTable, PointsWhereAPlayerMeansIt) {
    const StickCase& c = GetParam();
    EXPECT_EQ(stick_direction(c.x, c.y, c.held), c.points);
}

constexpr std::optional<Direction> kNowhere = std::nullopt;

// The dead zone is measured by distance from the centre and has two edges. From rest, (0.17, 0.17)
// is 0.24 out and gives nothing, while 0.26 gives a direction; once held, a direction lasts at
// 0.22 and is dropped at 0.13. The diagonal is sticky too: with RIGHT held, (0.55, 0.62) stays
// RIGHT, and (0.4, 0.7) turns DOWN.
INSTANTIATE_TEST_SUITE_P(
    Stick, StickTable,
    ::testing::Values(
        StickCase{"at rest", 0.0, 0.0, kNowhere, kNowhere},
        StickCase{"drifting within the dead zone", 0.17, -0.15, kNowhere, kNowhere},
        StickCase{"just past the dead zone", 0.26, 0.0, kNowhere, Direction::RIGHT},
        StickCase{"up, the screen's up", 0.05, -0.6, kNowhere, Direction::UP},
        StickCase{"down", -0.1, 0.9, kNowhere, Direction::DOWN},
        StickCase{"left", -1.0, 0.2, kNowhere, Direction::LEFT},
        StickCase{"round, not square: a diagonal inside it", 0.17, 0.17, kNowhere, kNowhere},
        StickCase{"back inside the dead zone but not yet at rest", 0.22, 0.0, Direction::RIGHT,
                  Direction::RIGHT},
        StickCase{"back at rest", 0.12, 0.05, Direction::RIGHT, kNowhere},
        StickCase{"just over the diagonal keeps the way it had", 0.55, 0.62, Direction::RIGHT,
                  Direction::RIGHT},
        StickCase{"the other way over the diagonal keeps it too", 0.62, 0.55, Direction::DOWN,
                  Direction::DOWN},
        StickCase{"well past the diagonal turns", 0.4, 0.7, Direction::RIGHT, Direction::DOWN},
        StickCase{"flicked straight across turns at once", -0.5, 0.1, Direction::RIGHT,
                  Direction::LEFT},
        StickCase{"a diagonal from rest takes the larger axis", -0.7, -0.69, kNowhere,
                  Direction::LEFT}));

// A game on a window in memory, with a pad connected.
class PadTest : public GameTest {
  protected:
    void SetUp() override { pad(PadEvent::Kind::arrived, 1); }

    // Taken at the loop's next step, once any cue has ended.
    void pad(PadEvent::Kind kind, int which, PadButton button = PadButton::south) {
        toolkit::testing::queue_pad(window, {kind, which, button});
        toolkit::testing::end_hold(window.tone());
        window.step();
    }
    void press_button(PadButton button, int which = 1) {
        pad(PadEvent::Kind::pressed, which, button);
        pad(PadEvent::Kind::released, which, button);
    }
    // Positive y is down, as on the screen. The stick stays where it was put until the next call
    // for the same pad.
    void stick(double x, double y, int which = 1) {
        toolkit::testing::queue_pad(window, {PadEvent::Kind::stick, which, PadButton::south, x, y});
        toolkit::testing::end_hold(window.tone());
        window.step();
    }
    // Right of the head, so it is the next cell only while the snake heads right.
    Cell step_ahead() const { return {game.snake.front().x + 20, game.snake.front().y}; }
    void end_the_game() {
        // The head at (100, 100) steps down into (100, 120), the fourth cell of its own body.
        place({{100, 100}, {120, 100}, {120, 120}, {100, 120}, {80, 120}}, Direction::DOWN);
        tick();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(game.running);
    }
};

TEST_F(PadTest, TheDpadAndTheStickSteerAsTheArrowsDo) {
    press_button(PadButton::down);
    EXPECT_EQ(game.direction, Direction::DOWN);
    press_button(PadButton::right);
    EXPECT_EQ(game.direction, Direction::RIGHT);
    press_button(PadButton::left);
    EXPECT_EQ(game.direction, Direction::RIGHT) << "a turn straight back is refused";
    stick(0.0, -0.8);
    EXPECT_EQ(game.direction, Direction::UP);
    stick(-0.9, 0.0);
    // Left was refused while heading right and is taken now, because the snake is heading up.
    EXPECT_EQ(game.direction, Direction::LEFT);
}

// Up then Left within one tick, heading right: the snake turns back into its neck, as with
// the keys.
TEST_F(PadTest, UpThenLeftWithinATickDoWhatTheKeysDo) {
    game.food = kFarFood;
    stick(0.0, -0.8);
    stick(-0.8, -0.1);
    tick();
    EXPECT_FALSE(game.running);
}

TEST_F(PadTest, AStickJitteringAtItsDeadZoneTurnsOnceAndGrowsNothing) {
    game.food = kFarFood;
    const int column = game.snake.front().x;
    for (int i = 0; i < 300; ++i) {
        // The readings swing between 0.27, past the edge that starts a turn, and 0.19, short of
        // it, while x wanders from 0 to 0.12.
        stick(0.02 * (i % 7), i % 2 == 0 ? 0.27 : 0.19);
        if (i % 10 == 9) {
            tick();
        }
    }
    EXPECT_EQ(game.direction, Direction::DOWN);
    // Thirty ticks on a board of 20 rows take the snake past the bottom edge, so it has to come
    // back in at the top for the game to go on.
    EXPECT_TRUE(game.running);
    EXPECT_EQ(game.snake.size(), 3u);
    EXPECT_EQ(game.snake.front().x, column) << "it turned down once and went straight on";
}

TEST_F(PadTest, StartRestartsAtAnyMomentSouthOnlyOnceTheGameIsOver) {
    game.food = kFarFood;
    press_button(PadButton::down);
    tick();
    tick();
    press_button(PadButton::south);
    EXPECT_EQ(game.direction, Direction::DOWN) << "South threw a game in play away";
    // Two ticks of 20 down from (120, 100); the restart below puts the head back at (100, 100).
    EXPECT_EQ(game.snake.front(), (Cell{120, 140}));
    press_button(PadButton::start);
    EXPECT_EQ(game.direction, Direction::RIGHT);
    EXPECT_EQ(game.snake.front(), (Cell{100, 100}));

    end_the_game();
    press_button(PadButton::south);
    EXPECT_TRUE(game.running);
    end_the_game();
    press_button(PadButton::start);
    EXPECT_TRUE(game.running);
}

TEST_F(PadTest, BackSwitchesTheSoundAndTheOtherButtonsDoNothing) {
    press_button(PadButton::back);
    EXPECT_FALSE(game.sound_on);
    EXPECT_EQ(text_of(game.sound_label), "(S)Sound: OFF");
    for (PadButton button : {PadButton::east, PadButton::west, PadButton::north,
                             PadButton::left_shoulder, PadButton::right_shoulder}) {
        press_button(button);
    }
    EXPECT_FALSE(game.sound_on);
    EXPECT_EQ(game.direction, Direction::RIGHT);
    EXPECT_TRUE(game.running);
}

TEST_F(PadTest, EveryPadOfSixteenSteersAndOnePulledOutLeavesTheGameGoing) {
    for (int which = 2; which <= 16; ++which) {
        pad(PadEvent::Kind::arrived, which);
    }
    game.food = kFarFood;
    // Each direction is a quarter turn from the one before, starting from RIGHT, so none is
    // refused as a reversal. The snake circles in a block of four cells, which a body of three can
    // do without touching itself; food eaten on the way would make it too long.
    const Direction turns[] = {Direction::DOWN, Direction::LEFT, Direction::UP, Direction::RIGHT};
    for (int which = 1; which <= 16; ++which) {
        const Direction want = turns[(which - 1) % 4];
        stick(want == Direction::LEFT    ? -1.0
              : want == Direction::RIGHT ? 1.0
                                         : 0.0,
              want == Direction::UP     ? -1.0
              : want == Direction::DOWN ? 1.0
                                        : 0.0,
              which);
        EXPECT_EQ(game.direction, want) << "pad " << which;
        tick();
    }
    // Pulled out with its stick held down: the pad that comes back in its place starts afresh.
    stick(0.0, 1.0, 7);
    pad(PadEvent::Kind::gone, 7);
    tick();
    EXPECT_TRUE(game.running);
    pad(PadEvent::Kind::arrived, 7);
    // Another pad turns the snake away from DOWN, so that the next turn shows. If pad 7 still
    // counted as held down from before it was pulled out, its stick would bring no change and the
    // turn would be lost.
    stick(1.0, 0.0, 3);
    stick(0.0, 1.0, 7);
    EXPECT_EQ(game.direction, Direction::DOWN);
}

// Pulled out while the game-over cue holds the game: the cue ends, the game goes on, and the
// other pad starts the next one.
TEST_F(PadTest, APadPulledOutMidCueLeavesTheGameGoing) {
    pad(PadEvent::Kind::arrived, 2);
    place({{100, 100}, {120, 100}, {120, 120}, {100, 120}, {80, 120}}, Direction::DOWN);
    tick();
    ASSERT_TRUE(toolkit::testing::rumbles_asked(window).size() == 1u);
    // Queued directly, because pad() would end the cue before the step.
    toolkit::testing::queue_pad(window, {PadEvent::Kind::gone, 1});
    window.step();
    EXPECT_FALSE(game.running);
    tick();
    press_button(PadButton::start, 2);
    EXPECT_TRUE(game.running);
}

TEST_F(PadTest, NothingIsTakenWhileAnotherWindowHasTheFocus) {
    // Without the focus really gone, the checks below would prove nothing, so the test stops here
    // if the change fails.
    ASSERT_TRUE(toolkit::testing::set_focused(window, false));
    press_button(PadButton::down);
    press_button(PadButton::back);
    stick(0.0, 1.0);
    EXPECT_EQ(game.direction, Direction::RIGHT);
    EXPECT_TRUE(game.sound_on);
    toolkit::testing::set_focused(window, true);
    press_button(PadButton::down);
    EXPECT_EQ(game.direction, Direction::DOWN);
}

TEST_F(PadTest, EachCueShakesThePadAsLongAsItSoundsAndSSwitchesItOff) {
    // Food right in front of the head, so that one tick eats it and asks for the first rumble; the
    // end of the game asks for the second.
    game.food = step_ahead();
    tick();
    ASSERT_EQ(game.score, 1);
    end_the_game();
    EXPECT_EQ(toolkit::testing::rumbles_asked(window),
              (std::vector<Rumble>{{0.35, 0.0, 140}, {0.6, 1.0, 400}}));
    press_button(PadButton::start);
    press_button(PadButton::back);
    end_the_game();
    // The list keeps the rumbles of the earlier game, so it still holds those two and nothing from
    // the silent one.
    EXPECT_EQ(toolkit::testing::rumbles_asked(window).size(), 2u) << "a rumble with the sound off";
}

TEST_F(PadTest, ARumbleStopsWhenTheWindowLosesTheFocusOrCloses) {
    end_the_game();
    toolkit::testing::set_focused(window, false);
    window.step();
    // An empty Rumble is the request to stop, and it has to be the last one made.
    EXPECT_EQ(toolkit::testing::rumbles_asked(window).back(), (Rumble{}));
    toolkit::testing::set_focused(window, true);
    press_button(PadButton::start);
    end_the_game();
    toolkit::testing::queue_close(window);
    window.step();
    EXPECT_EQ(toolkit::testing::rumbles_asked(window).back(), (Rumble{}));
}

TEST(PadWaits, AConnectedPadIsLookedAtWithinATenthOfASecondAndNoneWakesNothing) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    window.create_canvas(60, 40, "#000000");
    // With no timer and no pad there is nothing to wake for, and -1 says so.
    EXPECT_EQ(window.step().wait_ms, -1);
    toolkit::testing::queue_pad(window, {PadEvent::Kind::arrived, 4});
    // This step takes in the pad's arrival; the wait is read from the next one.
    window.step();
    const int wait = window.step().wait_ms;
    EXPECT_GE(wait, 90);
    EXPECT_LE(wait, 100);
    toolkit::testing::queue_pad(window, {PadEvent::Kind::gone, 4});
    window.step();
    EXPECT_EQ(window.step().wait_ms, -1);
}

}  // namespace
