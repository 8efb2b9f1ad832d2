/*
 * Checks what each key does to the game: arrows steer, S switches the sound and space restarts. A
 * key acts as soon as press() is called, before any tick, so most tests look at the game's state
 * right after it. A turn is judged against the current direction and not against the last step
 * taken, which is why two quick turns can send the snake back into itself.
 */
#include "support/game_fixture.hpp"

struct SteerCase {
    Direction heading;
    const char* key;
    Direction after;
};

std::string steer_case_name(const ::testing::TestParamInfo<SteerCase>& info) {
    // Indexed by the value of Direction, so the names have to follow the order of its enumerators.
    // LEFT with "Up" gives HeadingLeft_Up; GoogleTest needs each name to be unique and made of
    // letters, digits and underscores.
    constexpr const char* kHeadings[] = {"Up", "Down", "Left", "Right"};
    return std::string("Heading") + kHeadings[static_cast<int>(info.param.heading)] + "_" +
           info.param.key;
}

void PrintTo(const SteerCase& c, std::ostream* out) {
    *out << c.key;
}

class SteerTest : public GameTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerTest, ArrowsTurnButNeverReverse) {
    game.direction = GetParam().heading;
    press(GetParam().key);
    EXPECT_EQ(game.direction, GetParam().after);
}

// Key names match exactly: "up" in lower case, "Shift_L" and "KP_Up" leave the direction as it
// was.
INSTANTIATE_TEST_SUITE_P(KeyTable, SteerTest,
                         ::testing::Values(SteerCase{Direction::RIGHT, "Up", Direction::UP},
                                           SteerCase{Direction::RIGHT, "Down", Direction::DOWN},
                                           SteerCase{Direction::RIGHT, "Left", Direction::RIGHT},
                                           SteerCase{Direction::RIGHT, "Right", Direction::RIGHT},
                                           SteerCase{Direction::UP, "Down", Direction::UP},
                                           SteerCase{Direction::UP, "Left", Direction::LEFT},
                                           SteerCase{Direction::DOWN, "Up", Direction::DOWN},
                                           SteerCase{Direction::DOWN, "Right", Direction::RIGHT},
                                           SteerCase{Direction::LEFT, "Right", Direction::LEFT},
                                           SteerCase{Direction::LEFT, "Up", Direction::UP},
                                           SteerCase{Direction::LEFT, "up", Direction::LEFT},
                                           SteerCase{Direction::LEFT, "Shift_L", Direction::LEFT},
                                           SteerCase{Direction::LEFT, "KP_Up", Direction::LEFT}),
                         steer_case_name);

TEST_F(GameTest, UpThenLeftWithinOneTickRunsIntoTheBody) {
    game.sound_on = false;
    game.food = kFarFood;
    place({{120, 100}, {100, 100}, {80, 100}}, Direction::RIGHT);
    press("Up");
    // Left is accepted because the direction is already UP, though the snake has not moved yet.
    // The tick then takes the head from (120, 100) to (100, 100), its own neck.
    press("Left");
    EXPECT_EQ(game.direction, Direction::LEFT);
    tick();
    EXPECT_FALSE(game.running);
}

TEST_F(GameTest, SWithEitherCaseTogglesTheSoundAndItsLabel) {
    press("s");
    EXPECT_FALSE(game.sound_on);
    EXPECT_EQ(text_of(game.sound_label), "(S)Sound: OFF");
    press("S");
    EXPECT_TRUE(game.sound_on);
    EXPECT_EQ(text_of(game.sound_label), "(S)Sound: ON");
}

TEST_F(GameTest, SoundSwitchWorksUnderTheBanner) {
    game.sound_on = false;
    game.game_over();
    const std::size_t items = game.canvas.items().size();
    press("s");
    EXPECT_EQ(text_of(game.sound_label), "(S)Sound: ON");
    // The label's text changes in place; a new label would add an item and paint over the banner.
    EXPECT_EQ(game.canvas.items().size(), items);
}

TEST_F(GameTest, SpaceThrowsAwayTheGameAtOnceWithoutABanner) {
    tick();
    tick();
    game.direction = Direction::DOWN;
    press("space");
    EXPECT_TRUE(game.running);
    EXPECT_EQ(game.direction, Direction::RIGHT);
    EXPECT_EQ(game.score, 0);
    // Only the two labels are left: the restart clears the segments and the food, and a banner
    // would have made a third item.
    EXPECT_EQ(game.canvas.items().size(), 2u);
    EXPECT_EQ(text_of(game.score_text), "Score: 0");
}

TEST_F(GameTest, ArrowsStillTurnAfterGameOverUntilTheRestart) {
    game.sound_on = false;
    game.game_over();
    press("Down");
    EXPECT_EQ(game.direction, Direction::DOWN);
    press("space");
    EXPECT_EQ(game.direction, Direction::RIGHT);
}
