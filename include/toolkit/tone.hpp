#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace toolkit {

enum class Desktop;
class SoundOutput;
namespace testing {
struct ToneSeams;
}

// Plays tones, one after another, and holds the game exactly as long as they last: play()
// returns at once, and the window it belongs to fires no timer and handles no key until
// holding() says the tones are over. What sounds them never holds the game longer: a device
// slow to start plays a cue late, and a new cue takes the place of what is left of an old one.
// Without a usable device, or with one that has stopped taking tones, they are silent, and
// the device is tried again now and then, so one that comes back is used again.
class Tone {
  public:
    using Clock = std::chrono::steady_clock;

    // On the system's own sound.
    Tone();
    // On the sound of a window on `desktop`: for one only in memory, none, with no thread.
    explicit Tone(Desktop desktop);
    ~Tone();
    Tone(const Tone&) = delete;
    Tone& operator=(const Tone&) = delete;

    // A tone asked for while another still holds the game follows it, as the next tone of
    // the same cue; otherwise it starts a new cue now.
    void play(int freq, int duration_ms);

    // When the tones asked for will have ended, while they hold the game. Once they have,
    // whether they could be heard is known, and this is empty.
    std::optional<Clock::time_point> holding();
    // Ends the hold at once and silences what is left: closing the window is never held up
    // by a cue.
    void cut_short();

    // Told once, with the reason, when tones go silent for want of a device; told at once
    // if they already are.
    void on_silent(std::function<void(const std::string& reason)> told);

    // Whether the sound could not be heard when the last hold ended.
    bool silent() const;

  private:
    // Its test seams are in toolkit/testing.hpp.
    friend struct testing::ToneSeams;
    explicit Tone(std::unique_ptr<SoundOutput> output);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace toolkit
