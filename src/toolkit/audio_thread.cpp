#include "toolkit/audio_thread.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <cmath>

#include "toolkit/sound_server.hpp"

namespace toolkit {

namespace {

constexpr int kSampleRate = 48000;
constexpr int kBytesPerSample = 2;
// A device that failed is tried again after this long, so one that comes back is used again.
constexpr std::chrono::milliseconds kRetryAfter{3000};
// The device, and SDL's audio with it, stays open this long after a tone, so the tones of a
// cue, and cues that follow each other closely, do not pay for opening it again.
constexpr std::chrono::milliseconds kLinger{500};
// A device that takes this much longer than the tone to play it out is stuck.
constexpr int kStuckMarginMs = 250;
constexpr int kWaitSliceMs = 20;

extern "C" void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints a page of its own complaints when a machine has no sound card; the one line the
// game prints says it better. SDL loads the same library, so its handler is ours to set.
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

}  // namespace

std::shared_ptr<AudioThread> AudioThread::start() {
    prepare_sound_server_client();
    auto audio = std::shared_ptr<AudioThread>(new AudioThread());
    // An SDL thread, so that what SDL keeps per thread (its error text) goes when it ends.
    auto* keep = new std::shared_ptr<AudioThread>(audio);
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) {
            const std::unique_ptr<std::shared_ptr<AudioThread>> self(
                static_cast<std::shared_ptr<AudioThread>*>(data));
            (*self)->serve();
            return 0;
        },
        "coilrun-audio", keep);
    if (thread == nullptr) {
        delete keep;
        audio->refuse(SDL_GetError());
    } else {
        SDL_DetachThread(thread);
    }
    return audio;
}

void AudioThread::refuse(const std::string& why) {
    std::lock_guard lock(mutex_);
    ended_ = true;
    problem_ = why;
}

bool AudioThread::hand_over(std::vector<std::int16_t> samples) {
    {
        std::lock_guard lock(mutex_);
        // Still on an earlier tone long after it should have ended: the server hangs.
        if (busy_) {
            return false;
        }
        if (ended_) {
            return true;
        }
        request_ = std::move(samples);
        requested_ = true;
        busy_ = true;
        cancel_ = false;
        problem_.clear();
    }
    work_.notify_one();
    return true;
}

bool AudioThread::wait_done(Clock::time_point until) {
    std::unique_lock lock(mutex_);
    return done_.wait_until(lock, until, [this] { return !busy_; });
}

void AudioThread::cut_short() {
    std::lock_guard lock(mutex_);
    cancel_ = true;
}

std::string AudioThread::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

bool AudioThread::stop(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    cancel_ = true;
    work_.notify_one();
    // Stuck in the sound system, the thread is left to itself and goes with the process.
    return done_.wait_for(lock, bound, [this] { return ended_; });
}

bool AudioThread::cancelled() {
    std::lock_guard lock(mutex_);
    return cancel_;
}

void AudioThread::serve() {
    quiet_alsa();
    std::unique_lock lock(mutex_);
    while (true) {
        const auto wanted = [this] { return requested_ || stopping_; };
        if (device_ != 0) {
            if (!work_.wait_for(lock, kLinger, wanted)) {
                // SDL's audio keeps threads of its own while it runs (ALSA's looks for new
                // devices ten times a second), so it goes with the device.
                lock.unlock();
                close_device();
                end_audio();
                lock.lock();
                continue;
            }
        } else {
            work_.wait(lock, wanted);
        }
        if (stopping_) {
            break;
        }
        const std::vector<std::int16_t> samples = std::move(request_);
        requested_ = false;
        lock.unlock();
        std::string problem = sound(samples);
        lock.lock();
        problem_ = std::move(problem);
        busy_ = false;
        done_.notify_all();
    }
    lock.unlock();
    close_device();
    end_audio();
    lock.lock();
    ended_ = true;
    busy_ = false;
    done_.notify_all();
}

std::string AudioThread::sound(const std::vector<std::int16_t>& samples) {
    if (std::string problem = ensure_device(); !problem.empty()) {
        return problem;
    }
    if (cancelled()) {
        return {};
    }
    if (SDL_QueueAudio(device_, samples.data(),
                       static_cast<Uint32>(samples.size() * kBytesPerSample)) != 0) {
        return SDL_GetError();
    }
    return wait_until_heard();
}

bool AudioThread::start_audio() {
    if (!audio_started_) {
        audio_started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return audio_started_;
}

void AudioThread::end_audio() {
    if (audio_started_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_started_ = false;
    }
}

std::string AudioThread::lose_device() {
    close_device();
    next_attempt_ = Clock::now() + kRetryAfter;
    return "the sound device went away";
}

std::string AudioThread::ensure_device() {
    if (device_ != 0 && device_lost()) {
        return lose_device();
    }
    if (device_ != 0) {
        return {};
    }
    const auto now = Clock::now();
    if (next_attempt_ && now < *next_attempt_) {
        return "no sound device yet";
    }
    if (start_audio() && open_device()) {
        next_attempt_.reset();
        return {};
    }
    std::string problem = SDL_GetError();
    // Started afresh at the next try, so that a sound server that was not there at first,
    // or has come back, is found.
    end_audio();
    next_attempt_ = now + kRetryAfter;
    return problem.empty() ? "no sound device" : problem;
}

bool AudioThread::open_device() {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        return false;
    }
    buffer_ms_ = static_cast<int>(std::ceil(obtained.samples * 1000.0 / kSampleRate));
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioThread::close_device() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

bool AudioThread::device_lost() const {
    return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

std::string AudioThread::wait_until_heard() {
    const Uint32 total = SDL_GetQueuedAudioSize(device_);
    const int duration_ms = static_cast<int>(total / kBytesPerSample * 1000 / kSampleRate);
    const auto give_up =
        Clock::now() + std::chrono::milliseconds(duration_ms + buffer_ms_ + kStuckMarginMs);
    while (Uint32 queued = SDL_GetQueuedAudioSize(device_)) {
        if (cancelled() || Clock::now() > give_up) {
            SDL_ClearQueuedAudio(device_);
            return {};
        }
        if (device_lost()) {
            SDL_ClearQueuedAudio(device_);
            return lose_device();
        }
        const int queued_ms = static_cast<int>(queued / kBytesPerSample * 1000 / kSampleRate);
        SDL_Delay(static_cast<Uint32>(std::clamp(queued_ms, 1, kWaitSliceMs)));
    }
    // An empty queue only means the last samples went to the device; they still have to
    // play out of its buffer.
    SDL_Delay(static_cast<Uint32>(buffer_ms_));
    return {};
}

}  // namespace toolkit
