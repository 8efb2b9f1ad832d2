#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/game_fixture.hpp"
#include "toolkit/paint/fit.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/window.hpp"

using toolkit::PointerPhase;

namespace {

struct Press {
    PointerPhase phase;
    int pointer;
    double x;
    double y;
};

struct GestureCase {
    const char* name;
    // On a 600 x 400 canvas shown at its own size, a grid of `grid` a cell.
    int grid;
    std::vector<Press> presses;
    std::string seen;
};

void PrintTo(const GestureCase& c, std::ostream* out) {
    *out << c.name;
}

std::string name_of(toolkit::Toward toward) {
    switch (toward) {
        case toolkit::Toward::up:
            return "up";
        case toolkit::Toward::down:
            return "down";
        case toolkit::Toward::left:
            return "left";
        case toolkit::Toward::right:
            break;
    }
    return "right";
}

// What a window made of the presses, in order: "down left tap(304,202)".
std::string gestures_of(int grid, const std::vector<Press>& presses) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    window.create_canvas(600, 400, "#1a1a1a", grid);
    std::string seen;
    const auto add = [&seen](const std::string& what) { seen += (seen.empty() ? "" : " ") + what; };
    window.on_stroke([&](const toolkit::StrokeEvent& event) { add(name_of(event.toward)); });
    window.on_tap([&](const toolkit::TapEvent& event) {
        add("tap(" + std::to_string(static_cast<int>(event.x)) + "," +
            std::to_string(static_cast<int>(event.y)) + ")");
    });
    for (const Press& press : presses) {
        toolkit::testing::queue_pointer(window, press.phase, press.pointer, press.x, press.y);
    }
    toolkit::testing::queue_close(window);
    window.run();
    return seen;
}

class Gestures : public ::testing::TestWithParam<GestureCase> {};

}  // namespace

// A leg is a cell's width on the screen (here 20 pixels), never more than 40.
TEST_P(Gestures, PressesAndMovesMakeStrokesAndTaps) {
    EXPECT_EQ(gestures_of(GetParam().grid, GetParam().presses), GetParam().seen);
}

constexpr PointerPhase kDown = PointerPhase::down;
constexpr PointerPhase kMove = PointerPhase::move;
constexpr PointerPhase kUp = PointerPhase::up;
constexpr PointerPhase kCancel = PointerPhase::cancel;

INSTANTIATE_TEST_SUITE_P(
    Pointers, Gestures,
    ::testing::Values(
        GestureCase{"ASwipeTurnsBeforeTheFingerLifts",
                    20,
                    {{kDown, 1, 100, 100}, {kMove, 1, 100, 110}, {kMove, 1, 101, 121}},
                    "down"},
        GestureCase{"OneHeldFingerTurnsTwice",
                    20,
                    {{kDown, 1, 100, 100}, {kMove, 1, 100, 125}, {kMove, 1, 75, 127}},
                    "down left"},
        GestureCase{
            "UpThenLeftInOneStroke",
            20,
            {{kDown, 1, 300, 200}, {kMove, 1, 300, 178}, {kMove, 1, 278, 176}, {kUp, 1, 278, 176}},
            "up left"},
        GestureCase{"LegsOnInTheSameDirectionTurnOnce",
                    20,
                    {{kDown, 1, 100, 100},
                     {kMove, 1, 125, 100},
                     {kMove, 1, 150, 100},
                     {kMove, 1, 175, 100},
                     {kUp, 1, 175, 100}},
                    "right"},
        GestureCase{
            "TheAxisMovedAlongMostWins", 20, {{kDown, 1, 100, 100}, {kMove, 1, 85, 78}}, "up"},
        GestureCase{"AWobbleIsATapWhereItLifts",
                    20,
                    {{kDown, 1, 300, 200}, {kMove, 1, 305, 203}, {kUp, 1, 304, 202}},
                    "tap(304,202)"},
        GestureCase{
            "AStrokeThatComesBackNeverTaps",
            20,
            {{kDown, 1, 100, 100}, {kMove, 1, 125, 100}, {kMove, 1, 101, 100}, {kUp, 1, 100, 100}},
            "right left"},
        GestureCase{"ACancelledPressDoesNothingMore",
                    20,
                    {{kDown, 1, 100, 100},
                     {kCancel, 1, 100, 100},
                     {kMove, 1, 100, 150},
                     {kUp, 1, 100, 150}},
                    ""},
        GestureCase{
            "AMoveWithoutAPressIsNothing", 20, {{kMove, 1, 100, 100}, {kMove, 1, 100, 150}}, ""},
        GestureCase{"TwoFingersEachTheirOwn",
                    20,
                    {{kDown, 1, 100, 100},
                     {kDown, 2, 400, 300},
                     {kMove, 1, 125, 100},
                     {kMove, 2, 400, 275},
                     {kUp, 2, 400, 275},
                     {kUp, 1, 125, 100}},
                    "right up"},
        GestureCase{"ALegIsNeverLongerThanForty",
                    100,
                    {{kDown, 1, 100, 100}, {kMove, 1, 100, 135}, {kMove, 1, 100, 142}},
                    "down"},
        GestureCase{"LessThanALegAtLargeCellsStillTaps",
                    100,
                    {{kDown, 1, 100, 100}, {kMove, 1, 100, 135}, {kUp, 1, 100, 135}},
                    "tap(100,135)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A finger's moves that came while a cue held the game are one move, to where it got to.
TEST(Window, MovesThatWaitedOutAHoldAreMergedIntoTheLast) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    window.create_canvas(600, 400, "#1a1a1a", 20);
    std::vector<toolkit::Toward> strokes;
    window.on_stroke([&](const toolkit::StrokeEvent& event) { strokes.push_back(event.toward); });
    window.step();
    window.tone().play(440, 200);
    ASSERT_TRUE(window.tone().holding().has_value());
    // Up then left on their own; merged, a move up and to the left, further left than up.
    toolkit::testing::queue_pointer(window, kDown, 1, 300, 200);
    toolkit::testing::queue_pointer(window, kMove, 1, 300, 178);
    toolkit::testing::queue_pointer(window, kMove, 1, 270, 176);
    window.step();
    EXPECT_TRUE(strokes.empty()) << "nothing is handled while the tones hold the game";
    toolkit::testing::end_hold(window.tone());
    window.step();
    EXPECT_EQ(strokes, std::vector{toolkit::Toward::left});
}

class TouchTest : public GameTest {
  protected:
    void SetUp() override {
        game.food = kFarFood;
        // The labels are painted, so that where they lie is known.
        toolkit::testing::present_now(window);
    }
    void tap(double x, double y, double reach = 44.0) { game.handle_tap({x, y, reach}); }
    const toolkit::Item& sound_label() const { return *game.canvas.find(game.sound_label); }
};

TEST_F(TouchTest, ATapOnTheSoundLabelSwitchesItAndASecondSwitchesItBack) {
    const std::string on = sound_label().text;
    tap(sound_label().x1, sound_label().y1);
    EXPECT_FALSE(game.sound_on);
    EXPECT_NE(sound_label().text, on);
    tap(sound_label().x1, sound_label().y1);
    EXPECT_TRUE(game.sound_on);
    EXPECT_EQ(sound_label().text, on);
}

// The label is shorter than a finger: a tap just below its text still switches it, within
// half of the finger's side from its middle.
TEST_F(TouchTest, TheLabelTakesTapsWithinAFingersSide) {
    const double x = sound_label().x1;
    const double y = sound_label().y1;
    tap(x, y + 20);
    EXPECT_FALSE(game.sound_on) << "a tap 20 units below the label's middle";
    tap(x, y + 30);
    EXPECT_FALSE(game.sound_on) << "a tap 30 units below is elsewhere";
}

// In a game that has moved on from its start, so that a restart would show.
TEST_F(TouchTest, ATapElsewhereInPlayChangesNothing) {
    game.score = 2;
    place({{200, 200}, {200, 220}, {200, 240}, {180, 240}, {160, 240}}, Direction::UP);
    const std::vector<Cell> before = game.snake;
    const Direction heading = game.direction;
    const Cell food = game.food;
    tap(300, 300);
    tap(game.snake.front().x + 10, game.snake.front().y + 10);
    EXPECT_TRUE(game.running);
    EXPECT_TRUE(game.sound_on);
    EXPECT_EQ(game.snake, before);
    EXPECT_EQ(game.direction, heading);
    EXPECT_EQ(game.score, 2);
    EXPECT_EQ(game.food, food);
}

// From a game that had moved on: a score, a longer body elsewhere, another heading.
TEST_F(TouchTest, ATapAfterTheGameEndedStartsANewOne) {
    game.sound_on = false;
    game.score = 4;
    place({{300, 300}, {300, 320}, {300, 340}, {300, 360}, {300, 380}, {280, 380}, {260, 380}},
          Direction::UP);
    game.game_over();
    ASSERT_FALSE(game.running);
    tap(300, 300);
    EXPECT_TRUE(game.running);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.snake.size(), 3u);
    EXPECT_EQ(game.direction, Direction::RIGHT);
    EXPECT_EQ(text_of(game.score_text), "Score: 0");
    EXPECT_FALSE(game.sound_on) << "a new game keeps the sound as it was";
}

TEST_F(TouchTest, AStrokeTurnsAsItsArrowDoesAndNeverStraightBack) {
    game.direction = Direction::RIGHT;
    game.handle_stroke({toolkit::Toward::left});
    EXPECT_EQ(game.direction, Direction::RIGHT);
    game.handle_stroke({toolkit::Toward::down});
    EXPECT_EQ(game.direction, Direction::DOWN);
    game.handle_stroke({toolkit::Toward::up});
    EXPECT_EQ(game.direction, Direction::DOWN);
    game.handle_stroke({toolkit::Toward::left});
    EXPECT_EQ(game.direction, Direction::LEFT);
}

// On the window, a swipe reaches the game as a turn before the finger lifts.
TEST_F(TouchTest, ASwipeOnTheWindowTurnsTheSnake) {
    game.direction = Direction::RIGHT;
    toolkit::testing::queue_pointer(window, kDown, 1, 300, 100);
    toolkit::testing::queue_pointer(window, kMove, 1, 302, 125);
    window.step();
    EXPECT_EQ(game.direction, Direction::DOWN);
}

namespace {

// A screen the board is shown on: so many units of the desktop's (CSS pixels in a browser) at
// so many pixels a unit, the board letterboxed within.
struct ScreenCase {
    const char* name;
    toolkit::Size units;
    double ratio;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenTest : public ::testing::TestWithParam<ScreenCase> {
  protected:
    void SetUp() override {
        window.create_canvas(600, 400, "#1a1a1a", 20);
        ASSERT_TRUE(toolkit::testing::show_as(window, GetParam().units, GetParam().ratio));
        toolkit::testing::present_now(window);
        window.on_tap([this](const toolkit::TapEvent& event) { taps.push_back(event); });
        window.on_stroke([this](const toolkit::StrokeEvent& event) { strokes.push_back(event); });
    }

    toolkit::Fit fit() const {
        const auto pixels = [](int units) {
            return static_cast<int>(std::lround(units * GetParam().ratio));
        };
        return toolkit::fit_picture(pixels(GetParam().units.width), pixels(GetParam().units.height),
                                    600, 400, 20);
    }
    // Where a point of the board lies on the screen, in its units.
    double unit_x(double board_x) const {
        return (fit().offset_x + board_x * fit().scale) / GetParam().ratio;
    }
    double unit_y(double board_y) const {
        return (fit().offset_y + board_y * fit().scale) / GetParam().ratio;
    }
    void press(PointerPhase phase, double x, double y) {
        toolkit::testing::queue_pointer(window, phase, 1, x, y);
        window.step();
    }

    toolkit::Window window{toolkit::Desktop::in_memory};
    std::vector<toolkit::TapEvent> taps;
    std::vector<toolkit::StrokeEvent> strokes;
};

// A tap lands on the board where the finger was, and reaches a finger's 44 units of the screen
// about it, however many pixels a unit and board units a pixel.
TEST_P(ScreenTest, ATapLandsWhereTheFingerWasAndReachesAFingersSide) {
    press(kDown, unit_x(300), unit_y(200));
    press(kUp, unit_x(300), unit_y(200));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_NEAR(taps[0].x, 300, 0.5);
    EXPECT_NEAR(taps[0].y, 200, 0.5);
    // Within what the frame's whole pixels make of a fractional ratio.
    EXPECT_NEAR(taps[0].reach * fit().scale / GetParam().ratio, 44.0, 0.1);
}

// A stroke's leg is a cell's width on the screen, never more than 40 units nor less than 8:
// a finger drawn a little less does nothing, a little more turns.
TEST_P(ScreenTest, AStrokesLegIsACellOnTheScreenWithinItsBounds) {
    const double cell = 20 * fit().scale / GetParam().ratio;
    const double leg = std::clamp(cell, 8.0, 40.0);
    const double x = unit_x(300);
    const double y = unit_y(200);
    press(kDown, x, y);
    press(kMove, x + leg * 0.9, y);
    EXPECT_TRUE(strokes.empty()) << "a leg of " << leg << " units, drawn " << leg * 0.9;
    press(kMove, x + leg * 1.1, y);
    ASSERT_EQ(strokes.size(), 1u) << "drawn " << leg * 1.1;
    EXPECT_EQ(strokes[0].toward, toolkit::Toward::right);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTest,
                         ::testing::Values(ScreenCase{"DesktopAtItsSize", {600, 400}, 1.0},
                                           ScreenCase{"DesktopAtTwo", {600, 400}, 2.0},
                                           ScreenCase{"WideWindowAtOne", {1800, 600}, 1.0},
                                           ScreenCase{"PhoneUprightAtThree", {390, 844}, 3.0},
                                           ScreenCase{"PhoneTurnedAtThree", {844, 390}, 3.0},
                                           ScreenCase{"PhoneAtAFractionalRatio", {412, 915}, 2.625},
                                           ScreenCase{"LaptopAtOneAndAHalf", {1280, 720}, 1.5},
                                           ScreenCase{"LargeWindowAtOne", {2400, 1600}, 1.0},
                                           ScreenCase{"TinyWindowAtOne", {200, 134}, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
