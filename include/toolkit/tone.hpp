#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toolkit {

class SoundDevice;
struct SoundTimings;
namespace testing {
struct ToneSeams;
}

// Plays one sine tone at a time and holds the caller exactly as long as the tone lasts. The
// samples go to the audio thread, which gives them to the device as fast as it takes them: a
// device slow to start plays a cue late rather than holding the game longer, and a new cue
// takes the place of what is left of an old one. The device is open only while tones sound:
// between cues nothing of the audio runs. Without a usable device, or with one that has
// taken nothing for two seconds, tones are silent; it tries the device again now and then, so
// a device or server that comes back is used again.
class Tone {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kFadeMs = 5;

    Tone();
    ~Tone();
    Tone(const Tone&) = delete;
    Tone& operator=(const Tone&) = delete;

    void play(int freq, int duration_ms);

    // Asked while a tone sounds; when it answers true the tone is cut short, so that closing
    // the window is never held up by a cue.
    void set_interrupt(std::function<bool()> interrupted);

    // Told once, with the reason, when tones go silent for want of a device; told at once
    // if they already are.
    void on_silent(std::function<void(const std::string& reason)> told);

    // Whether the sound could not be heard when the last tone ended.
    bool silent() const;

    // The samples of one tone: a sine of `freq` Hz with short fades at both ends.
    static std::vector<std::int16_t> synthesize(int freq, int duration_ms);

  private:
    // Its test seams are in toolkit/testing.hpp.
    friend struct testing::ToneSeams;
    Tone(std::unique_ptr<SoundDevice> device, const SoundTimings& timings);
    void on_play(std::function<void(int freq, int duration_ms)> told);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace toolkit
