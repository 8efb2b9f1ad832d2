// The tone generator over a scripted sound device: what the game waits for, and what the
// device is given, whatever the device does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "toolkit/sound/audio_thread.hpp"
#include "toolkit/sound/headless/headless_sound.hpp"
#include "toolkit/sound/sound_device.hpp"
#include "toolkit/sound/sound_output.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/tone.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kSamplesPerMs = 48;

// How the scripted device behaves.
struct Script {
    milliseconds open_takes{0};
    // It takes samples this long after opening; never, when unset.
    std::optional<milliseconds> drains_after = milliseconds(0);
    // The first device opened goes away this long after it opened.
    std::optional<milliseconds> first_lost_after;
    // Takes its samples a block of this many at a time, each as the last starts to play, as
    // a sound server's client does; one by one, when 0.
    std::size_t block = 0;
    milliseconds lead{0};
    // A sound server that hangs as the stream is closed.
    milliseconds close_takes{0};
};

// What the device went through, kept apart from it so the test reads it after the tone ends.
struct Record {
    std::mutex mutex;
    std::condition_variable changed;
    int opens = 0;
    int closes = 0;
    int clears = 0;
    std::size_t given = 0;
    std::size_t taken = 0;
    // Samples queued after the device had run dry within a cue: a gap heard in it.
    int gaps = 0;
};

class ScriptedDevice final : public toolkit::SoundDevice {
  public:
    ScriptedDevice(Script script, std::shared_ptr<Record> record)
        : script_(script), record_(std::move(record)) {}

    std::string open() override {
        // The device itself being slow, as a null sink or a Bluetooth headset is.
        std::this_thread::sleep_for(script_.open_takes);
        std::lock_guard lock(record_->mutex);
        ++record_->opens;
        open_ = true;
        opened_at_ = last_ = Clock::now();
        queued_ = taken_ = 0;
        idle_ = true;
        start_cue();
        return {};
    }
    bool is_open() const override { return open_; }
    std::string queue(const std::vector<std::int16_t>& samples) override {
        std::lock_guard lock(record_->mutex);
        advance();
        if (ran_dry_) {
            ++record_->gaps;
        }
        queued_ += samples.size();
        record_->given += samples.size();
        record_->changed.notify_all();
        advance();
        return {};
    }
    std::size_t queued() override {
        std::lock_guard lock(record_->mutex);
        advance();
        return queued_ - taken_;
    }
    milliseconds buffered() const override { return milliseconds(10); }
    milliseconds lead() const override { return script_.lead; }
    void clear() override {
        std::lock_guard lock(record_->mutex);
        advance();
        queued_ = taken_;
        start_cue();
        ++record_->clears;
        record_->changed.notify_all();
    }
    bool lost() override {
        std::lock_guard lock(record_->mutex);
        return script_.first_lost_after && record_->opens == 1 &&
               Clock::now() - opened_at_ > *script_.first_lost_after;
    }
    void close() override {
        std::this_thread::sleep_for(script_.close_takes);
        std::lock_guard lock(record_->mutex);
        open_ = false;
        ++record_->closes;
        record_->changed.notify_all();
    }

  private:
    void start_cue() {
        taken_in_cue_ = 0;
        ran_dry_ = false;
    }

    // Takes samples at a sound card's pace from the moment it starts draining.
    void advance() {
        const auto now = Clock::now();
        if (script_.drains_after && now > opened_at_ + *script_.drains_after) {
            const auto from = std::max(last_, opened_at_ + *script_.drains_after);
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - from);
            const std::size_t more = static_cast<std::size_t>(us.count()) * kSamplesPerMs / 1000;
            if (script_.block == 0) {
                take(more);
            } else {
                take_blocks(now);
            }
        }
        last_ = now;
    }

    // An idle device takes the first block of what is queued at once; then each block as the
    // last starts to play.
    void take_blocks(Clock::time_point now) {
        const auto block_time = std::chrono::microseconds(script_.block * 1000 / kSamplesPerMs);
        if (idle_) {
            if (queued_ == taken_) {
                return;
            }
            idle_ = false;
            next_block_ = now;
        }
        for (; next_block_ <= now; next_block_ += block_time) {
            const std::size_t got = take(script_.block);
            if (got < script_.block && taken_in_cue_ > 0) {
                ran_dry_ = true;
            }
            if (got == 0) {
                idle_ = true;
                return;
            }
        }
    }

    std::size_t take(std::size_t wanted) {
        const std::size_t got = std::min(queued_ - taken_, wanted);
        taken_ += got;
        taken_in_cue_ += got;
        record_->taken += got;
        return got;
    }

    Script script_;
    std::shared_ptr<Record> record_;
    bool open_ = false;
    Clock::time_point opened_at_;
    Clock::time_point last_;
    std::size_t queued_ = 0;
    std::size_t taken_ = 0;
    bool idle_ = true;
    Clock::time_point next_block_;
    std::size_t taken_in_cue_ = 0;
    bool ran_dry_ = false;
};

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

class SoundDeviceTest : public ::testing::TestWithParam<DeviceCase> {};

std::unique_ptr<toolkit::Tone> tone_on(const Script& script, std::shared_ptr<Record> record,
                                       const toolkit::SoundTimings& timings) {
    return toolkit::testing::tone_on(toolkit::fed_by_audio_thread(
        std::make_unique<ScriptedDevice>(script, std::move(record)), timings));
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

TEST(SoundDevice, ANewCueOnASlowDeviceLeavesAtMostOneCueToBeHeard) {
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
TEST(SoundDevice, TheTonesOfACueJoinOnADeviceThatTakesBlocks) {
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
TEST(SoundDevice, StoppingWaitsForAnIdleThreadHoweverShortTheGrace) {
    auto record = std::make_shared<Record>();
    std::thread runner;
    const auto audio = toolkit::AudioThread::start(
        std::make_unique<ScriptedDevice>(Script{}, record), toolkit::SoundTimings{}, runner);
    EXPECT_TRUE(audio->stop(milliseconds(0)));
    runner.join();
}

TEST(SoundDevice, StoppingLeavesAThreadStuckInTheSoundSystemAfterTheGrace) {
    auto record = std::make_shared<Record>();
    Script script;
    script.close_takes = milliseconds(1500);
    std::thread runner;
    const auto audio = toolkit::AudioThread::start(std::make_unique<ScriptedDevice>(script, record),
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

TEST(SoundDevice, TheDeviceClosesOnceTheGameIsQuiet) {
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

namespace {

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
        window.create_canvas(600, 400, "#1a1a1a");
        if (GetParam().fed_by_our_thread) {
            toolkit::testing::sound_through(
                window,
                toolkit::fed_by_audio_thread(std::make_unique<ScriptedDevice>(Script{}, fed),
                                             toolkit::SoundTimings{}));
        } else {
            toolkit::testing::sound_through(window,
                                            std::make_unique<toolkit::ScheduledSound>(scheduled));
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
    std::shared_ptr<toolkit::ScheduledSound::Record> scheduled =
        std::make_shared<toolkit::ScheduledSound::Record>();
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
        EXPECT_NEAR(apart_ms, 200.0, 1.0) << "the second tone follows the first";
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
