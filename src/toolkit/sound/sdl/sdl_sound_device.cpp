// The sound device through SDL's audio, which reaches PipeWire, PulseAudio and ALSA alike.
#include <SDL.h>
#include <dlfcn.h>

#include <cmath>

#include "toolkit/sound/sdl/sdl_sound_device.hpp"
#include "toolkit/system/sdl/sdl_library.hpp"

namespace toolkit::sdl {

namespace {

constexpr std::size_t kBytesPerSample = 2;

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

bool start_audio() {
    return sdl_library::start(SDL_INIT_AUDIO).empty();
}

void stop_audio() {
    sdl_library::end(SDL_INIT_AUDIO);
}

class SdlSoundDevice final : public SoundDevice {
  public:
    ~SdlSoundDevice() override { close(); }

    std::string open() override {
        close();
        quiet_alsa();
        // SDL's audio keeps threads of its own while it runs (ALSA's looks for new devices ten
        // times a second), so it runs only while the device is open.
        if (!start_audio()) {
            return reason("no sound system");
        }
        SDL_AudioSpec wanted{};
        wanted.freq = kSampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        // SDL asks the sound server to hold no more than one block of samples ahead, which is
        // all the room SDL's thread and the server's have to be late on a busy machine before
        // a tone breaks: with two loops kept busy beside it, blocks of 21 ms broke a long tone
        // six times in 40 s on PipeWire, blocks of 43 ms once.
        wanted.samples = 2048;
        SDL_AudioSpec obtained{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) {
            std::string why = reason("no sound device");
            stop_audio();
            return why;
        }
        buffered_ = std::chrono::milliseconds(
            static_cast<int>(std::ceil(obtained.samples * 1000.0 / kSampleRate)));
        SDL_PauseAudioDevice(device_, 0);
        return {};
    }

    bool is_open() const override { return device_ != 0; }

    std::string queue(const std::vector<std::int16_t>& samples) override {
        if (SDL_QueueAudio(device_, samples.data(),
                           static_cast<Uint32>(samples.size() * kBytesPerSample)) != 0) {
            return reason("the sound device refused the tone");
        }
        return {};
    }

    std::size_t queued() override { return SDL_GetQueuedAudioSize(device_) / kBytesPerSample; }
    std::chrono::milliseconds buffered() const override { return buffered_; }
    std::chrono::milliseconds lead() const override { return buffered_ + kLateHandOver; }
    void clear() override { SDL_ClearQueuedAudio(device_); }
    bool lost() override { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

    void close() override {
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_);
            stop_audio();
            device_ = 0;
        }
    }

    // SDL keeps its error text per thread, which a thread it did not make has to free.
    void leave_thread() override { SDL_TLSCleanup(); }

  private:
    static std::string reason(const char* otherwise) {
        const std::string error = SDL_GetError();
        return error.empty() ? otherwise : error;
    }

    SDL_AudioDeviceID device_ = 0;
    std::chrono::milliseconds buffered_{0};
};

}  // namespace

std::unique_ptr<SoundDevice> open_sound_device() {
    return std::make_unique<SdlSoundDevice>();
}

}  // namespace toolkit::sdl
