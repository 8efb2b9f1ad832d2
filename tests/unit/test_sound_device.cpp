// The tone generator over a scripted sound device: what the game waits for, and what the
// device is given, whatever the device does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/scripted_sound_device.hpp"
#include "support/skips.hpp"
#include "toolkit/sound/audio_thread.hpp"
#include "toolkit/sound/sound_output.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/tone.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using support::kSamplesPerMs;
using support::Record;
using support::Script;

struct DeviceCase {
    const char* name;
    Script script;
    std::vector<int> tones_ms;
    // Each tone a cue of its own, rather than the tones of one cue.
    bool separate_cues;
    std::optional<milliseconds> close_after;
    // What the game waits for all the tones together: at least their length, and at most that
    // and half the least a fault would add (the device's slowness, a linger, a retry), room for
    // the late wake-ups of a busy machine.
    milliseconds waits_at_least;
    milliseconds waits_at_most;
    std::size_t given_at_least;
    std::size_t given_at_most;
    int opens;
    // Part of the reason told once when tones went silent; empty: never silent.
    std::string silent_because;
};

void PrintTo(const DeviceCase& c, std::ostream* out) {
    *out << c.name;
}

// Each on our audio thread.
class SoundDeviceTest : public ::testing::TestWithParam<DeviceCase> {
  protected:
    void SetUp() override { SKIP_WITHOUT_THREADS(); }
};

class SoundDevice : public ::testing::Test {
  protected:
    void SetUp() override { SKIP_WITHOUT_THREADS(); }
};

std::unique_ptr<toolkit::Tone> tone_on(const Script& script, std::shared_ptr<Record> record,
                                       const toolkit::SoundTimings& timings) {
    return toolkit::testing::tone_on(
        toolkit::fed_by_audio_thread(support::scripted_device(script, std::move(record)), timings));
}

// The test is the game's loop here: it waits out each hold, as the window does, or cuts it
// short as closing the window does.
void wait_out(toolkit::Tone& tone, std::optional<Clock::time_point> close_at) {
    while (const std::optional<Clock::time_point> hold = tone.holding()) {
        if (close_at && Clock::now() >= *close_at) {
            tone.cut_short();
            return;
        }
        std::this_thread::sleep_until(close_at ? std::min(*hold, *close_at) : *hold);
    }
}

TEST_P(SoundDeviceTest, TheGameIsHeldOnlyForTheTonesAndTheDeviceGetsThem) {
    const DeviceCase& c = GetParam();
    auto record = std::make_shared<Record>();
    toolkit::SoundTimings timings;
    timings.no_answer = milliseconds(300);
    timings.retry = milliseconds(150);
    timings.linger = milliseconds(100);
    std::vector<std::string> told;
    Clock::duration waited{};
    {
        const auto made = tone_on(c.script, record, timings);
        toolkit::Tone& tone = *made;
        tone.on_silent([&told](const std::string& reason) { told.push_back(reason); });
        const auto start = Clock::now();
        std::optional<Clock::time_point> close_at;
        if (c.close_after) {
            close_at = start + *c.close_after;
        }
        for (const int ms : c.tones_ms) {
            tone.play(440, ms);
            if (c.separate_cues) {
                wait_out(tone, close_at);
            }
        }
        wait_out(tone, close_at);
        waited = Clock::now() - start;
    }
    EXPECT_GE(waited, c.waits_at_least);
    EXPECT_LE(waited, c.waits_at_most);
    std::lock_guard lock(record->mutex);
    EXPECT_GE(record->given, c.given_at_least);
    EXPECT_LE(record->given, c.given_at_most);
    EXPECT_EQ(record->opens, c.opens);
    EXPECT_EQ(record->opens, record->closes) << "every device opened is closed by the end";
    if (c.silent_because.empty()) {
        EXPECT_TRUE(told.empty()) << told.front();
    } else {
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.silent_because), std::string::npos) << told[0];
    }
}

constexpr std::size_t kCue = 400 * kSamplesPerMs;

INSTANTIATE_TEST_SUITE_P(
    Devices, SoundDeviceTest,
    ::testing::Values(DeviceCase{"Prompt",
                                 {},
                                 {70, 70},
                                 false,
                                 {},
                                 milliseconds(140),
                                 milliseconds(190),
                                 140 * kSamplesPerMs,
                                 140 * kSamplesPerMs,
                                 1,
                                 ""},
                      // Opening takes longer than the first tone: the game does not wait for it,
                      // and the cue is played late, whole.
                      DeviceCase{"SlowToOpen",
                                 {milliseconds(300), milliseconds(0), {}},
                                 {200, 200},
                                 false,
                                 {},
                                 milliseconds(400),
                                 milliseconds(550),
                                 kCue,
                                 kCue,
                                 1,
                                 ""},
                      DeviceCase{"SlowToStartDraining",
                                 {milliseconds(0), milliseconds(250), {}},
                                 {200, 200},
                                 false,
                                 {},
                                 milliseconds(400),
                                 milliseconds(525),
                                 kCue,
                                 kCue,
                                 1,
                                 ""},
                      // Takes nothing: given up once, said once, tried again later.
                      DeviceCase{"NoAnswer",
                                 {milliseconds(0), std::nullopt, {}},
                                 {100, 100, 100, 100, 100, 100},
                                 true,
                                 {},
                                 milliseconds(600),
                                 milliseconds(750),
                                 100 * kSamplesPerMs,
                                 600 * kSamplesPerMs,
                                 2,
                                 "does not answer"},
                      // Goes away after its first tone, and the next device opened is used.
                      DeviceCase{"LostThenBack",
                                 {milliseconds(0), milliseconds(0), milliseconds(30)},
                                 {100, 100, 100, 100, 100, 100},
                                 true,
                                 {},
                                 milliseconds(600),
                                 milliseconds(675),
                                 200 * kSamplesPerMs,
                                 600 * kSamplesPerMs,
                                 2,
                                 "went away"},
                      // Cues close together share one opening of the device.
                      DeviceCase{"LingersBetweenCues",
                                 {},
                                 {70, 70, 70, 70},
                                 true,
                                 {},
                                 milliseconds(280),
                                 milliseconds(330),
                                 280 * kSamplesPerMs,
                                 280 * kSamplesPerMs,
                                 1,
                                 ""},
                      // A new cue takes the place of what is left of the last one on a slow device.
                      DeviceCase{"NewCueReplacesTheOld",
                                 {milliseconds(0), milliseconds(250), {}},
                                 {200, 200, 200},
                                 true,
                                 {},
                                 milliseconds(600),
                                 milliseconds(725),
                                 600 * kSamplesPerMs,
                                 600 * kSamplesPerMs,
                                 1,
                                 ""},
                      // The window closing mid-cue ends the tone at once.
                      DeviceCase{"ClosedMidCue",
                                 {},
                                 {2000, 200},
                                 false,
                                 milliseconds(100),
                                 milliseconds(100),
                                 milliseconds(160),
                                 2000 * kSamplesPerMs,
                                 2200 * kSamplesPerMs,
                                 1,
                                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundDevice, ANewCueOnASlowDeviceLeavesAtMostOneCueToBeHeard) {
    auto record = std::make_shared<Record>();
    {
        const auto tone = tone_on(Script{milliseconds(0), milliseconds(250), {}}, record,
                                  toolkit::SoundTimings{});
        for (int i = 0; i < 3; ++i) {
            tone->play(440, 200);
            wait_out(*tone, std::nullopt);
        }
        std::unique_lock lock(record->mutex);
        EXPECT_GE(record->clears, 2) << "each new cue dropped what was left of the last";
    }
}

// A device that takes its samples in blocks gets a cue whole, behind one lead of silence.
TEST_F(SoundDevice, TheTonesOfACueJoinOnADeviceThatTakesBlocks) {
    auto record = std::make_shared<Record>();
    Script script;
    script.block = 1024;
    script.lead = milliseconds(1024 / kSamplesPerMs) + toolkit::kLateHandOver;
    for (int cue = 0; cue < 3; ++cue) {
        const auto tone = tone_on(script, record, toolkit::SoundTimings{});
        tone->play(880, 70);
        tone->play(990, 70);
        wait_out(*tone, std::nullopt);
    }
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->gaps, 0);
    const auto lead = static_cast<std::size_t>(script.lead.count()) * kSamplesPerMs;
    EXPECT_EQ(record->given, 3 * (lead + 140 * kSamplesPerMs)) << "silence before each cue only";
}

// Closing the game waits for the sound thread only while it might be stuck in the sound system;
// a thread that is not, even one a busy machine has not run yet, is waited for and joined.
TEST_F(SoundDevice, StoppingWaitsForAnIdleThreadHoweverShortTheGrace) {
    auto record = std::make_shared<Record>();
    std::thread runner;
    const auto audio = toolkit::AudioThread::start(support::scripted_device(Script{}, record),
                                                   toolkit::SoundTimings{}, runner);
    EXPECT_TRUE(audio->stop(milliseconds(0)));
    runner.join();
}

TEST_F(SoundDevice, StoppingLeavesAThreadStuckInTheSoundSystemAfterTheGrace) {
    auto record = std::make_shared<Record>();
    Script script;
    script.close_takes = milliseconds(1500);
    std::thread runner;
    const auto audio = toolkit::AudioThread::start(support::scripted_device(script, record),
                                                   toolkit::SoundTimings{}, runner);
    audio->hand_over(toolkit::synthesize_tone(440, 70), true);
    {
        std::unique_lock lock(record->mutex);
        ASSERT_TRUE(
            record->changed.wait_for(lock, milliseconds(2000), [&] { return record->given > 0; }));
    }
    const auto asked = Clock::now();
    EXPECT_FALSE(audio->stop(milliseconds(100)));
    EXPECT_LT(Clock::now() - asked, milliseconds(1000)) << "the grace, not the hung close";
    runner.join();  // here, so that the test ends with no thread of its own behind it
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->closes, 1);
}

TEST_F(SoundDevice, TheDeviceClosesOnceTheGameIsQuiet) {
    auto record = std::make_shared<Record>();
    toolkit::SoundTimings timings;
    timings.linger = milliseconds(100);
    const auto tone = tone_on(Script{}, record, timings);
    tone->play(440, 70);
    wait_out(*tone, std::nullopt);
    std::unique_lock lock(record->mutex);
    EXPECT_EQ(record->closes, 0) << "still open right after the tone";
    EXPECT_TRUE(
        record->changed.wait_for(lock, milliseconds(2000), [&] { return record->closes == 1; }));
}

}  // namespace
