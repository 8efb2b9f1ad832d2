#include "toolkit/tone.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>

#include "toolkit/sdl_handles.hpp"

namespace toolkit {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kAmplitude = 0.3 * 32767.0;
constexpr int kBytesPerSample = 2;
// A lost or stuck device must never hold the game for long.
constexpr std::chrono::milliseconds kRetryAfter{3000};
constexpr int kStuckMarginMs = 250;
constexpr int kWaitSliceMs = 20;

int samples_for(int ms) {
    return static_cast<int>(static_cast<long long>(ms) * Tone::kSampleRate / 1000);
}

extern "C" void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints a page of its own complaints when a machine has no sound card; the one line we
// print says it better. SDL loads the same library, so its handler is ours to set.
void quiet_alsa() {
    static void* const alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(ignore_alsa_message);
    }
}

Uint32 audio_subsystem() {
    quiet_alsa();
    return SDL_INIT_AUDIO;
}

}  // namespace

struct Tone::Impl {
    Impl();
    ~Impl() { close_device(); }

    void play(int freq, int duration_ms);
    bool ensure_device();
    bool open_device();
    void close_device();
    void wait_until_heard(int duration_ms);
    bool devicelost() const;
    void tell_silent_once(const std::string& reason);
    bool should_stop() const { return interrupted && interrupted(); }

    SdlSubsystem audio;
    SDL_AudioDeviceID device = 0;
    int buffer_ms = 0;
    std::string no_device_reason;
    std::optional<std::string> silent_reason;
    std::optional<std::chrono::steady_clock::time_point> next_attempt;
    std::function<bool()> interrupted;
    std::function<void(const std::string&)> told_silent;
    std::function<void(int, int)> told_play;
};

Tone::Tone() : impl_(std::make_unique<Impl>()) {}
Tone::~Tone() = default;

void Tone::play(int freq, int duration_ms) {
    if (impl_->told_play) {
        impl_->told_play(freq, duration_ms);
    }
    impl_->play(freq, duration_ms);
}

void Tone::on_play(std::function<void(int freq, int duration_ms)> told) {
    impl_->told_play = std::move(told);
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

bool Tone::has_device() const {
    return impl_->device != 0;
}

Tone::Impl::Impl() : audio(audio_subsystem()) {
    if (!audio.ok()) {
        no_device_reason = SDL_GetError();
    }
    // Opened up front, so the first cue is not late by the time a device takes to open.
    ensure_device();
}

void Tone::Impl::tell_silent_once(const std::string& reason) {
    if (!silent_reason) {
        silent_reason = reason;
        if (told_silent) {
            told_silent(reason);
        }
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

bool Tone::Impl::open_device() {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        return false;
    }
    buffer_ms = static_cast<int>(std::ceil(obtained.samples * 1000.0 / kSampleRate));
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void Tone::Impl::close_device() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
}

bool Tone::Impl::devicelost() const {
    return SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
}

bool Tone::Impl::ensure_device() {
    if (device != 0 && devicelost()) {
        close_device();
    }
    if (device != 0) {
        return true;
    }
    if (!audio.ok()) {
        tell_silent_once(no_device_reason);
        return false;
    }
    const auto now = Clock::now();
    if (next_attempt && now < *next_attempt) {
        return false;
    }
    if (open_device()) {
        next_attempt.reset();
        return true;
    }
    tell_silent_once(SDL_GetError());
    next_attempt = now + kRetryAfter;
    return false;
}

void Tone::Impl::play(int freq, int duration_ms) {
    if (duration_ms <= 0 || should_stop() || !ensure_device()) {
        return;
    }
    const std::vector<std::int16_t> samples = synthesize(freq, duration_ms);
    if (SDL_QueueAudio(device, samples.data(),
                       static_cast<Uint32>(samples.size() * kBytesPerSample)) != 0) {
        return;
    }
    wait_until_heard(duration_ms);
}

void Tone::Impl::wait_until_heard(int duration_ms) {
    const auto give_up =
        Clock::now() + std::chrono::milliseconds(duration_ms + buffer_ms + kStuckMarginMs);
    while (Uint32 queued = SDL_GetQueuedAudioSize(device)) {
        if (should_stop() || devicelost() || Clock::now() > give_up) {
            SDL_ClearQueuedAudio(device);
            return;
        }
        const int queued_ms = static_cast<int>(queued / kBytesPerSample * 1000 / kSampleRate);
        SDL_Delay(static_cast<Uint32>(std::clamp(queued_ms, 1, kWaitSliceMs)));
    }
    // An empty queue only means the last samples went to the device; they still have to
    // play out of its buffer.
    SDL_Delay(static_cast<Uint32>(buffer_ms));
}

}  // namespace toolkit
