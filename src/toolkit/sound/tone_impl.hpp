#pragma once

// The tone generator's insides, for the test seams as well.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/sound/sound_output.hpp"
#include "toolkit/tone.hpp"

namespace toolkit {

struct Tone::Impl {
    explicit Impl(std::unique_ptr<SoundOutput> output) : output(std::move(output)) {}

    void play(int freq, int duration_ms);
    // The hold ends, and whether the tones could be heard is looked at again.
    void end_hold();
    void tell_silent_once(const std::string& reason);

    std::unique_ptr<SoundOutput> output;
    // When the tones asked for end, until the window sees that they have.
    std::optional<Clock::time_point> hold;
    bool silent = false;
    // Why tones first went silent, once they have.
    std::optional<std::string> silent_reason;
    std::function<void(const std::string&)> told_silent;
};

}  // namespace toolkit
