#include "toolkit/tone.hpp"

#include "toolkit/sound/sound_output.hpp"
#include "toolkit/testing.hpp"

namespace toolkit {

struct Tone::Impl {
    explicit Impl(std::unique_ptr<SoundOutput> output) : output(std::move(output)) {}

    void play(int freq, int duration_ms);
    void end_hold();
    void tell_silent_once(const std::string& reason);

    std::unique_ptr<SoundOutput> output;
    // When the tones asked for end, until the window sees that they have.
    std::optional<Clock::time_point> hold;
    bool silent = false;
    // Why tones first went silent, once they have.
    std::optional<std::string> silent_reason;
    std::function<void(const std::string&)> told_silent;
    std::function<void(int, int)> told_play;
};

Tone::Tone() : Tone(open_sound_output()) {}

Tone::Tone(std::unique_ptr<SoundOutput> output)
    : impl_(std::make_unique<Impl>(std::move(output))) {}

Tone::~Tone() = default;

void Tone::play(int freq, int duration_ms) {
    if (impl_->told_play) {
        impl_->told_play(freq, duration_ms);
    }
    impl_->play(freq, duration_ms);
}

// The hold counts from the moment the first tone is handed over; whatever the sound system
// does meanwhile, the game is held that long and no longer.
void Tone::Impl::play(int freq, int duration_ms) {
    if (duration_ms <= 0) {
        return;
    }
    const auto now = Clock::now();
    const bool same_cue = hold && now < *hold;
    if (hold && !same_cue) {
        end_hold();
    }
    const auto start = same_cue ? *hold : now;
    output->sound(freq, duration_ms, !same_cue, start - now);
    hold = start + std::chrono::milliseconds(duration_ms);
}

std::optional<Tone::Clock::time_point> Tone::holding() {
    if (impl_->hold && Clock::now() >= *impl_->hold) {
        impl_->end_hold();
    }
    return impl_->hold;
}

void Tone::cut_short() {
    if (impl_->hold) {
        impl_->output->cut_short();
        impl_->hold.reset();
    }
}

void Tone::end_hold() {
    impl_->end_hold();
}

void Tone::Impl::end_hold() {
    hold.reset();
    const std::string problem = output->problem();
    silent = !problem.empty();
    if (silent) {
        tell_silent_once(problem);
    }
}

void Tone::on_silent(std::function<void(const std::string& reason)> told) {
    impl_->told_silent = std::move(told);
    if (impl_->silent_reason && impl_->told_silent) {
        impl_->told_silent(*impl_->silent_reason);
    }
}

bool Tone::silent() const {
    return impl_->silent;
}

void Tone::on_play(std::function<void(int freq, int duration_ms)> told) {
    impl_->told_play = std::move(told);
}

void Tone::Impl::tell_silent_once(const std::string& reason) {
    if (silent_reason) {
        return;
    }
    silent_reason = reason;
    if (told_silent) {
        told_silent(reason);
    }
}

namespace testing {

struct ToneSeams {
    static void on_play(Tone& tone, std::function<void(int, int)> told) {
        tone.on_play(std::move(told));
    }
    static std::unique_ptr<Tone> make(std::unique_ptr<SoundOutput> output) {
        return std::unique_ptr<Tone>(new Tone(std::move(output)));
    }
    static void end_hold(Tone& tone) { tone.end_hold(); }
};

void on_play(Tone& tone, std::function<void(int freq, int duration_ms)> told) {
    ToneSeams::on_play(tone, std::move(told));
}

std::unique_ptr<Tone> tone_on(std::unique_ptr<SoundOutput> output) {
    return ToneSeams::make(std::move(output));
}

void end_hold(Tone& tone) {
    ToneSeams::end_hold(tone);
}

}  // namespace testing

}  // namespace toolkit
