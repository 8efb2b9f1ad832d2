/*
 * Hands tones to a SoundOutput and keeps one time point, the end of the tones asked for so far, by
 * which the game is held. play() moves that point on, holding() clears it once it has passed, and
 * cut_short() drops it with the sound. Nothing here sleeps.
 */
#include "toolkit/tone.hpp"

#include "toolkit/sound/sound_output.hpp"
#include "toolkit/sound/tone_impl.hpp"
#include "toolkit/window.hpp"

namespace toolkit {

Tone::Tone() : Tone(Desktop::user) {}

Tone::Tone(Desktop desktop) : Tone(open_sound_output(desktop)) {}

Tone::Tone(std::unique_ptr<SoundOutput> output)
    : impl_(std::make_unique<Impl>(std::move(output))) {}

Tone::~Tone() = default;

void Tone::play(int freq, int duration_ms) {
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
    // The last cue may have run out without holding() being called since; ending it here still
    // looks at its problem before the new cue starts.
    if (hold && !same_cue) {
        end_hold();
    }
    // A 200 ms tone at 1000 sets the hold to 1200; a 100 ms tone asked for at 1050 then starts 150
    // ms later and moves it to 1300.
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
    // Silence may have been found before anyone listened, so a late listener is told at once.
    if (impl_->silent_reason && impl_->told_silent) {
        impl_->told_silent(*impl_->silent_reason);
    }
}

bool Tone::silent() const {
    return impl_->silent;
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

}  // namespace toolkit
