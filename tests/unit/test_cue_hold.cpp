// A cue holds the game, on either kind of sound: no timer nor key until it ends, and a close
// cuts it at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/scripted_sound_device.hpp"
#include "support/skips.hpp"
#include "toolkit/sound/sound_output.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/testing/scheduled_sound.hpp"
#include "toolkit/tone.hpp"
#include "toolkit/window.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using support::Record;
using support::Script;

// Either kind of sound, and how to tell that what was left of a cue was cut.
struct SoundKind {
    const char* name;
    bool fed_by_our_thread;
};

void PrintTo(const SoundKind& kind, std::ostream* out) {
    *out << kind.name;
}

class CueHoldsTheGame : public ::testing::TestWithParam<SoundKind> {
  protected:
    void SetUp() override {
        if (GetParam().fed_by_our_thread) {
            SKIP_WITHOUT_THREADS();
        }
        window.create_canvas(600, 400, "#1a1a1a");
        if (GetParam().fed_by_our_thread) {
            toolkit::testing::sound_through(
                window, toolkit::fed_by_audio_thread(support::scripted_device(Script{}, fed),
                                                     toolkit::SoundTimings{}));
        } else {
            toolkit::testing::sound_through(
                window, std::make_unique<toolkit::testing::ScheduledSound>(scheduled));
        }
        window.on_key([this](const toolkit::KeyEvent& event) { keys.push_back(event.keysym); });
    }

    // A tick that draws, plays a cue of two tones and arms the next tick.
    void arm_a_tick_with_a_cue(int tone_ms) {
        window.after(0, [this, tone_ms] {
            window.canvas().create_rectangle(0, 0, 20, 20, "#4CAF50", "", "snake");
            window.tone().play(300, tone_ms);
            window.tone().play(200, tone_ms);
            window.after(100, [this] { ++next_ticks; });
        });
    }

    bool cut() {
        if (!GetParam().fed_by_our_thread) {
            return scheduled->cuts == 1 && scheduled->dropped == 2;
        }
        // The thread clears what the device holds, unless the cut came before it had given the
        // device anything, as on a busy machine it may.
        std::unique_lock lock(fed->mutex);
        return fed->changed.wait_for(lock, milliseconds(2000),
                                     [this] { return fed->clears > 0 || fed->given == 0; });
    }

    std::shared_ptr<Record> fed = std::make_shared<Record>();
    std::shared_ptr<toolkit::testing::ScheduledSound::Record> scheduled =
        std::make_shared<toolkit::testing::ScheduledSound::Record>();
    toolkit::Window window{toolkit::Desktop::in_memory};
    std::vector<std::string> keys;
    int next_ticks = 0;
};

TEST_P(CueHoldsTheGame, NoTimerNorKeyUntilItEndsThenKeysInOrderAndTheNextTickAfterIt) {
    arm_a_tick_with_a_cue(200);
    const auto before = Clock::now();
    ASSERT_FALSE(window.step().ended);
    const auto after = Clock::now();
    const std::optional<Clock::time_point> hold = window.tone().holding();
    ASSERT_TRUE(hold.has_value());
    EXPECT_GE(*hold, before + milliseconds(400));
    EXPECT_LE(*hold, after + milliseconds(400));
    EXPECT_EQ(toolkit::testing::next_timer_due(window), *hold + milliseconds(100));
    if (!GetParam().fed_by_our_thread) {
        ASSERT_EQ(scheduled->scheduled.size(), 2u);
        const auto apart = scheduled->scheduled[1].start - scheduled->scheduled[0].start;
        const double apart_ms = std::chrono::duration<double, std::milli>(apart).count();
        // Each tone's start is read off the clock twice, by the tone and by the sound, and a
        // busy machine (two cores, under node) has let 1.8 ms pass between the two reads.
        EXPECT_NEAR(apart_ms, 200.0, 10.0) << "the second tone follows the first";
    }

    toolkit::testing::queue_key(window, "Up");
    toolkit::testing::queue_key(window, "Left");
    window.after(0, [this] { ++next_ticks; });
    const toolkit::Window::Turn held = window.step();
    EXPECT_GT(held.wait_ms, 300) << "sleeps till the cue ends";
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(next_ticks, 0);
    EXPECT_EQ(toolkit::testing::pixel_shown(window, 10, 10), 0x1a1a1au)
        << "the picture of before the tick while its cue sounds";

    toolkit::testing::end_hold(window.tone());
    window.step();
    EXPECT_EQ(keys, (std::vector<std::string>{"Up", "Left"}));
    EXPECT_EQ(toolkit::testing::pixel_shown(window, 10, 10), 0x4caf50u);
    EXPECT_EQ(next_ticks, 0) << "a timer armed during the cue counts from its end";
    EXPECT_EQ(scheduled->cuts, 0);
}

TEST_P(CueHoldsTheGame, AClosingWindowCutsItAtOnce) {
    arm_a_tick_with_a_cue(2000);
    ASSERT_FALSE(window.step().ended);
    ASSERT_TRUE(window.tone().holding().has_value());
    toolkit::testing::queue_close(window);
    const toolkit::Window::Turn turn = window.step();
    ASSERT_TRUE(turn.ended.has_value());
    EXPECT_EQ(turn.ended->how, toolkit::Ending::How::closed);
    EXPECT_FALSE(window.tone().holding().has_value());
    EXPECT_TRUE(cut());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CueHoldsTheGame,
                         ::testing::Values(SoundKind{"FedByOurThread", true},
                                           SoundKind{"ScheduledByTheSystem", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
