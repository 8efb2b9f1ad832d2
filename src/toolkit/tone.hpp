#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/sdl_handles.hpp"

namespace toolkit {

// Plays one sine tone at a time and waits until it has been heard. Without a usable audio
// device it stays silent and returns at once; it tries the device again now and then, so a
// device that comes back is used again.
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
    void set_interrupt(std::function<bool()> interrupted) { interrupted_ = std::move(interrupted); }

    bool has_device() const { return device_ != 0; }

    // The samples of one tone: a sine of `freq` Hz with short fades at both ends.
    static std::vector<std::int16_t> synthesize(int freq, int duration_ms);

  private:
    bool ensure_device();
    bool open_device();
    void close_device();
    void wait_until_heard(int duration_ms);
    bool device_lost() const;
    void tell_silent_once(const std::string& reason);
    bool should_stop() const { return interrupted_ && interrupted_(); }

    SdlSubsystem audio_;
    SDL_AudioDeviceID device_ = 0;
    int buffer_ms_ = 0;
    std::string no_device_reason_;
    bool told_silent_ = false;
    std::optional<std::chrono::steady_clock::time_point> next_attempt_;
    std::function<bool()> interrupted_;
};

}  // namespace toolkit
