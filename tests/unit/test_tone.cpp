#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "support/scoped_env.hpp"
#include "toolkit/sound/sound_output.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/tone.hpp"

namespace {

using support::ScopedEnv;
using Samples = std::vector<std::int16_t>;

// Frequency from upward zero crossings over the samples.
double frequency_of(const Samples& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        crossings += (samples[i - 1] < 0 && samples[i] >= 0) ? 1 : 0;
    }
    return crossings * static_cast<double>(toolkit::kSampleRate) / samples.size();
}

struct Burst {
    std::size_t start;
    Samples samples;
};

// Splits a recording into its sounding stretches; silence is exact zero on the device.
std::vector<Burst> bursts_in(const Samples& recording) {
    std::vector<Burst> bursts;
    const std::size_t gap = toolkit::kSampleRate / 1000 * 2;
    std::size_t quiet = gap;
    for (std::size_t i = 0; i < recording.size(); ++i) {
        if (recording[i] != 0) {
            if (quiet >= gap) {
                bursts.push_back({i, {}});
            }
            Samples& current = bursts.back().samples;
            current.resize(i - bursts.back().start + 1, 0);
            current.back() = recording[i];
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return bursts;
}

Samples read_samples(const std::filesystem::path& file) {
    Samples recording;
    std::ifstream in(file, std::ios::binary);
    std::int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        recording.push_back(sample);
    }
    return recording;
}

// True once the device has written silence past the last sound: nothing of the cue is left in
// its queue, so closing it now cuts nothing off.
bool played_out(const Samples& recording) {
    const std::size_t after = toolkit::kSampleRate / 1000 * 20;
    const auto last =
        std::find_if(recording.rbegin(), recording.rend(), [](std::int16_t s) { return s != 0; });
    return last != recording.rend() && static_cast<std::size_t>(last - recording.rbegin()) >= after;
}

}  // namespace

TEST(Tone, SynthesizedToneHasItsFrequencyLengthAndSoftEnds) {
    const Samples samples = toolkit::synthesize_tone(880, 70);
    EXPECT_EQ(samples.size(), 48000u * 70 / 1000);
    EXPECT_NEAR(frequency_of(samples), 880, 20);
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LT(std::abs(samples[24]), 1000);
    EXPECT_LT(std::abs(samples.back()), 100);
    int peak = 0;
    for (auto s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(peak, 8000);
}

TEST(Tone, EatCueWritesTwoSeventyMillisecondTonesRisingInPitch) {
    const auto file = std::filesystem::temp_directory_path() / "coilrun-tone-test.raw";
    std::filesystem::remove(file);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv path("SDL_DISKAUDIOFILE", file.string());
        toolkit::Tone tone;
        tone.play(880, 70);
        tone.play(990, 70);
        // The disk device writes in real time and falls behind on a busy machine; the game's
        // closing drops what it still holds, which is not what this test looks at.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!played_out(read_samples(file)) && std::chrono::steady_clock::now() < bound) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        toolkit::testing::end_hold(tone);
        ASSERT_FALSE(tone.silent());
    }
    const Samples recording = read_samples(file);
    std::filesystem::remove(file);
    // The device may run dry between the two tones, or take the second straight after the
    // first; either way the cue is both tones, in order, and nothing else.
    const std::vector<Burst> bursts = bursts_in(recording);
    ASSERT_GE(bursts.size(), 1u);
    ASSERT_LE(bursts.size(), 2u);
    Samples cue;
    for (const Burst& burst : bursts) {
        cue.insert(cue.end(), burst.samples.begin(), burst.samples.end());
    }
    EXPECT_NEAR(cue.size() / 48.0, 140.0, 3.0);
    const auto half = static_cast<std::ptrdiff_t>(cue.size() / 2);
    EXPECT_NEAR(frequency_of(Samples(cue.begin(), cue.begin() + half)), 880, 25);
    EXPECT_NEAR(frequency_of(Samples(cue.begin() + half, cue.end())), 990, 25);
}

TEST(Tone, WithoutADeviceItIsSilentAndHoldsOnlyForItsLength) {
    ScopedEnv driver("SDL_AUDIODRIVER", "none");
    toolkit::Tone tone;
    std::vector<std::string> told;
    tone.on_silent([&told](const std::string& reason) { told.push_back(reason); });
    const auto start = std::chrono::steady_clock::now();
    tone.play(300, 200);
    tone.play(200, 200);
    const auto played = std::chrono::steady_clock::now();
    const auto hold = tone.holding();
    ASSERT_TRUE(hold.has_value());
    EXPECT_GE(*hold, start + std::chrono::milliseconds(400));
    EXPECT_LE(*hold, played + std::chrono::milliseconds(400));
    // The audio thread finds there is no device in its own time.
    const auto bound = start + std::chrono::seconds(3);
    while (!tone.silent() && std::chrono::steady_clock::now() < bound) {
        toolkit::testing::end_hold(tone);
        std::this_thread::yield();
    }
    EXPECT_TRUE(tone.silent());
    tone.play(300, 200);
    toolkit::testing::end_hold(tone);
    ASSERT_EQ(told.size(), 1u) << "told once, not once per cue";
    EXPECT_FALSE(told[0].empty());
}
