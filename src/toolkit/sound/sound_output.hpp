#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/drivers/driver_table.hpp"

namespace toolkit {

// Tones are made at this rate, wherever they are played.
constexpr int kSampleRate = 48000;
// A tone fades in and out over this long, so that it does not click.
constexpr int kFadeMs = 5;
// How loud a tone is, as a share of the loudest a sound system can play.
constexpr double kToneLevel = 0.3;

// The samples of one tone: a sine of `freq` Hz with short fades at both ends.
std::vector<std::int16_t> synthesize_tone(int freq, int duration_ms);

// What sounds the tones the game asks for. Of two kinds: one that our audio thread feeds with
// samples (SDL, WASAPI), and one whose sound system schedules the tones itself with no thread
// of ours (the browser's Web Audio). Either way, nothing here waits: the tone's holding the
// game is the window's business, and a slow or hung sound system holds neither.
class SoundOutput {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~SoundOutput() = default;

    // One tone, to start `after` from now: at once for the first tone of a new cue, which
    // takes the place of whatever of the last cue is still to be heard; right behind the tone
    // before it for the next tone of the same cue.
    virtual void sound(int freq, int duration_ms, bool new_cue, Clock::duration after) = 0;
    // Drops whatever is still to be heard.
    virtual void cut_short() = 0;
    // Why tones do not sound now; empty while they do.
    virtual std::string problem() const = 0;
};

enum class Desktop;
class SoundDevice;
struct SoundTimings;

// Tones fed by our audio thread to `device`.
std::unique_ptr<SoundOutput> fed_by_audio_thread(std::unique_ptr<SoundDevice> device,
                                                 const SoundTimings& timings);

using SoundDriver = Driver<SoundOutput>;

// The system's sound outputs, in the order it prefers them.
std::span<const SoundDriver> sound_drivers();

// The first of them that opens; for a window only in memory, or where none opens, tones that
// sound nowhere, the latter telling why.
std::unique_ptr<SoundOutput> open_sound_output(Desktop desktop);

}  // namespace toolkit
