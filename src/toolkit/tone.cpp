#include "toolkit/tone.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <thread>

#include "toolkit/audio_thread.hpp"
#include "toolkit/sound_device.hpp"
#include "toolkit/testing.hpp"

namespace toolkit {

namespace {

constexpr double kAmplitude = 0.3 * 32767.0;
// How long closing waits for the audio thread before leaving it be.
constexpr std::chrono::milliseconds kStopGrace{300};
// How often a sounding tone looks whether the window is closing.
constexpr std::chrono::milliseconds kInterruptSlice{20};

int samples_for(int ms) {
    return static_cast<int>(static_cast<long long>(ms) * Tone::kSampleRate / 1000);
}

}  // namespace

struct Tone::Impl {
    using Clock = std::chrono::steady_clock;

    Impl(std::unique_ptr<SoundDevice> device, const SoundTimings& timings)
        : timings(timings), audio(AudioThread::start(std::move(device), timings, runner)) {}
    // A thread that ended is joined, so that none is still finishing as the process exits
    // (which Windows' runtime does not survive); one stuck in the sound system is let go.
    ~Impl() {
        const bool ended = audio->stop(kStopGrace);
        if (runner.joinable()) {
            if (ended) {
                runner.join();
            } else {
                runner.detach();
            }
        }
    }

    void play(int freq, int duration_ms);
    void tell_silent_once(const std::string& reason);
    bool should_stop() const { return interrupted && interrupted(); }

    const SoundTimings timings;
    std::thread runner;
    std::shared_ptr<AudioThread> audio;
    // When the last tone ended, to tell the tones of one cue from the next cue.
    std::optional<Clock::time_point> last_end;
    bool silent = false;
    // Why tones first went silent, once they have.
    std::optional<std::string> silent_reason;
    std::function<bool()> interrupted;
    std::function<void(const std::string&)> told_silent;
    std::function<void(int, int)> told_play;
};

Tone::Tone() : Tone(open_sound_device(), SoundTimings{}) {}

Tone::Tone(std::unique_ptr<SoundDevice> device, const SoundTimings& timings)
    : impl_(std::make_unique<Impl>(std::move(device), timings)) {}

Tone::~Tone() = default;

void Tone::play(int freq, int duration_ms) {
    // Told before the length is checked, so a tone of zero length is reported though it is never
    // sounded.
    if (impl_->told_play) {
        impl_->told_play(freq, duration_ms);
    }
    impl_->play(freq, duration_ms);
}

void Tone::set_interrupt(std::function<bool()> interrupted) {
    impl_->interrupted = std::move(interrupted);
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

// The one deadline of a tone counts from the moment it is handed over; whatever the device
// does meanwhile, the caller is held that long and no longer.
void Tone::Impl::play(int freq, int duration_ms) {
    if (duration_ms <= 0 || should_stop()) {
        return;
    }
    const auto handed = Clock::now();
    const bool new_cue = !last_end || handed - *last_end > timings.same_cue;
    audio->hand_over(synthesize(freq, duration_ms), new_cue);
    const auto deadline = handed + std::chrono::milliseconds(duration_ms);
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        if (should_stop()) {
            audio->cut_short();
            break;
        }
        std::this_thread::sleep_until(std::min(deadline, now + kInterruptSlice));
    }
    last_end = Clock::now();
    const std::string problem = audio->problem();
    silent = !problem.empty();
    if (silent) {
        tell_silent_once(problem);
    }
}

void Tone::Impl::tell_silent_once(const std::string& reason) {
    if (silent_reason) {
        return;
    }
    // Kept even when nobody listens yet, since on_silent() passes it on; later problems, whatever
    // their reason, are not told.
    silent_reason = reason;
    if (told_silent) {
        told_silent(reason);
    }
}

std::vector<std::int16_t> Tone::synthesize(int freq, int duration_ms) {
    const int count = std::max(0, samples_for(duration_ms));
    const int fade = std::min(samples_for(kFadeMs), count / 2);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    const double step = 2.0 * std::numbers::pi * freq / kSampleRate;
    for (int i = 0; i < count; ++i) {
        double gain = 1.0;
        if (fade > 0) {
            const int from_edge = std::min(i, count - 1 - i);
            gain = std::min(1.0, static_cast<double>(from_edge) / fade);
        }
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(kAmplitude * gain * std::sin(step * i)));
    }
    return samples;
}

namespace testing {

struct ToneSeams {
    static void on_play(Tone& tone, std::function<void(int, int)> told) {
        tone.on_play(std::move(told));
    }
    static std::unique_ptr<Tone> make(std::unique_ptr<SoundDevice> device,
                                      const SoundTimings& timings) {
        return std::unique_ptr<Tone>(new Tone(std::move(device), timings));
    }
};

void on_play(Tone& tone, std::function<void(int freq, int duration_ms)> told) {
    ToneSeams::on_play(tone, std::move(told));
}

std::unique_ptr<Tone> tone_on(std::unique_ptr<SoundDevice> device, const SoundTimings& timings) {
    return ToneSeams::make(std::move(device), timings);
}

}  // namespace testing

}  // namespace toolkit
