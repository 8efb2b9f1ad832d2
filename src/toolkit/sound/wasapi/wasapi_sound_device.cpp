// The sound device on Windows: WASAPI in shared mode, in the device's own mix format, fed from
// the audio thread. The tones' 48 kHz mono samples wait here and go to the device as its
// buffer takes them, turned into its format and rate on the way.
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>

#include "toolkit/sound/wasapi/wasapi_sound_device.hpp"
#include "toolkit/system/win32/win32_handles.hpp"

namespace toolkit::wasapi {

namespace {

using win32::ComPtr;

// The device's buffer holds the longest cue whole, so that a busy machine, on which the audio
// thread may not run for a while, cannot starve a tone into pieces; in shared mode a tone
// written at once is heard at once, whatever the buffer's length.
constexpr REFERENCE_TIME kBufferDuration = 500 * 10000;  // 100 ns units
// The documented identifiers of the system's device enumerator and of samples as floats.
constexpr CLSID kDeviceEnumerator = {
    0xbcde0395, 0xe52f, 0x467c, {0x8e, 0x3d, 0xc4, 0x57, 0x92, 0x91, 0x69, 0x2e}};
constexpr GUID kFloatSamples = {
    0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::string hresult_text(const char* what, HRESULT result) {
    std::array<char, 96> text{};
    std::snprintf(text.data(), text.size(), "%s failed (0x%08lx)", what,
                  static_cast<unsigned long>(result));
    return text.data();
}

struct FormatFreer {
    void operator()(WAVEFORMATEX* format) const { CoTaskMemFree(format); }
};

class WasapiSoundDevice final : public SoundDevice {
  public:
    ~WasapiSoundDevice() override { close(); }

    std::string open() override;
    bool is_open() const override { return client_ != nullptr; }
    std::string queue(const std::vector<std::int16_t>& samples) override;
    std::size_t queued() override;
    std::chrono::milliseconds buffered() const override { return buffered_; }
    // The engine reads its buffer ahead of what is heard by its own latency.
    std::chrono::milliseconds lead() const override { return latency_ + kLateHandOver; }
    void clear() override;
    bool lost() override { return lost_; }
    void close() override;
    // COM was started for this thread when the device first opened.
    void leave_thread() override {
        if (com_started_) {
            CoUninitialize();
            com_started_ = false;
        }
    }

  private:
    void top_up();
    bool check(HRESULT result) {
        if (result == AUDCLNT_E_DEVICE_INVALIDATED || result == AUDCLNT_E_SERVICE_NOT_RUNNING) {
            lost_ = true;
        }
        return SUCCEEDED(result);
    }

    bool com_started_ = false;
    ComPtr<IAudioClient> client_;
    ComPtr<IAudioRenderClient> render_;
    UINT32 frames_ = 0;
    int rate_ = kSampleRate;
    int channels_ = 2;
    bool floats_ = true;
    // What waits for room in the device's buffer, in the tones' own samples, and how far into
    // the first of them the rate conversion is.
    std::deque<std::int16_t> waiting_;
    double position_ = 0.0;
    // How long the device takes to play what it holds, as of the last samples it took.
    std::chrono::milliseconds buffered_{0};
    std::chrono::milliseconds latency_{0};
    bool lost_ = false;
};

std::string WasapiSoundDevice::open() {
    close();
    lost_ = false;
    if (!com_started_) {
        const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (FAILED(started) && started != RPC_E_CHANGED_MODE) {
            return hresult_text("CoInitializeEx", started);
        }
        com_started_ = SUCCEEDED(started);
    }
    IMMDeviceEnumerator* enumerator_raw = nullptr;
    HRESULT result =
        CoCreateInstance(kDeviceEnumerator, nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                         reinterpret_cast<void**>(&enumerator_raw));
    if (FAILED(result)) {
        return hresult_text("the device enumerator", result);
    }
    const ComPtr<IMMDeviceEnumerator> enumerator(enumerator_raw);
    IMMDevice* device_raw = nullptr;
    result = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device_raw);
    if (FAILED(result)) {
        return hresult_text("no default sound device:", result);
    }
    const ComPtr<IMMDevice> device(device_raw);
    IAudioClient* client_raw = nullptr;
    result = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                              reinterpret_cast<void**>(&client_raw));
    if (FAILED(result)) {
        return hresult_text("the sound device's client", result);
    }
    ComPtr<IAudioClient> client(client_raw);
    WAVEFORMATEX* format_raw = nullptr;
    result = client->GetMixFormat(&format_raw);
    if (FAILED(result)) {
        return hresult_text("the sound device's format", result);
    }
    const std::unique_ptr<WAVEFORMATEX, FormatFreer> format(format_raw);
    bool floats = format->wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
    if (format->wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        const auto* extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(format.get());
        floats = IsEqualGUID(extensible->SubFormat, kFloatSamples);
    }
    if (!floats && format->wBitsPerSample != 16) {
        return "the sound device mixes in a format of " + std::to_string(format->wBitsPerSample) +
               "-bit integers";
    }
    result =
        client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, kBufferDuration, 0, format.get(), nullptr);
    if (FAILED(result)) {
        return hresult_text("opening the sound device", result);
    }
    IAudioRenderClient* render_raw = nullptr;
    result =
        client->GetService(__uuidof(IAudioRenderClient), reinterpret_cast<void**>(&render_raw));
    if (FAILED(result)) {
        return hresult_text("the sound device's render client", result);
    }
    ComPtr<IAudioRenderClient> render(render_raw);
    UINT32 frames = 0;
    REFERENCE_TIME latency = 0;
    client->GetBufferSize(&frames);
    client->GetStreamLatency(&latency);
    result = client->Start();
    if (FAILED(result)) {
        return hresult_text("starting the sound device", result);
    }
    rate_ = static_cast<int>(format->nSamplesPerSec);
    channels_ = std::max<int>(1, format->nChannels);
    floats_ = floats;
    frames_ = frames;
    latency_ = std::chrono::milliseconds(latency / 10000);
    buffered_ = latency_;
    client_ = std::move(client);
    render_ = std::move(render);
    return {};
}

std::string WasapiSoundDevice::queue(const std::vector<std::int16_t>& samples) {
    if (!is_open()) {
        return "the sound device is not open";
    }
    waiting_.insert(waiting_.end(), samples.begin(), samples.end());
    top_up();
    return lost_ ? "the sound device went away" : std::string{};
}

std::size_t WasapiSoundDevice::queued() {
    top_up();
    return waiting_.size();
}

// Fills what room the device's buffer has, resampling the tones' rate to the device's by
// straight lines between samples, each frame the same in every channel.
void WasapiSoundDevice::top_up() {
    if (!is_open() || waiting_.empty() || lost_) {
        return;
    }
    UINT32 padding = 0;
    if (!check(client_->GetCurrentPadding(&padding)) || padding >= frames_) {
        return;
    }
    const double step = static_cast<double>(kSampleRate) / rate_;
    // Frames that can be made from what waits, the last sample kept for the line to the next.
    const auto available = static_cast<UINT32>(
        std::max(0.0, (static_cast<double>(waiting_.size()) - position_) / step));
    const UINT32 frames = std::min(frames_ - padding, available);
    if (frames == 0) {
        return;
    }
    BYTE* data = nullptr;
    if (!check(render_->GetBuffer(frames, &data))) {
        return;
    }
    for (UINT32 frame = 0; frame < frames; ++frame) {
        const auto index = static_cast<std::size_t>(position_);
        const double within = position_ - static_cast<double>(index);
        const double a = waiting_[index];
        const double b = index + 1 < waiting_.size() ? waiting_[index + 1] : a;
        const double value = (a + (b - a) * within) / 32768.0;
        for (int channel = 0; channel < channels_; ++channel) {
            const std::size_t at = static_cast<std::size_t>(frame) * channels_ + channel;
            if (floats_) {
                reinterpret_cast<float*>(data)[at] = static_cast<float>(value);
            } else {
                reinterpret_cast<std::int16_t*>(data)[at] = static_cast<std::int16_t>(
                    std::clamp(std::lround(value * 32767.0), -32768L, 32767L));
            }
        }
        position_ += step;
    }
    check(render_->ReleaseBuffer(frames, 0));
    // What it has taken is heard once what was there before, and then this, has played.
    buffered_ = latency_ +
                std::chrono::milliseconds(static_cast<long long>(padding + frames) * 1000 / rate_);
    const auto used = std::min(waiting_.size(), static_cast<std::size_t>(position_));
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(used));
    position_ -= static_cast<double>(used);
}

void WasapiSoundDevice::clear() {
    waiting_.clear();
    position_ = 0.0;
    if (is_open()) {
        // What the device already holds goes too: it is stopped to be emptied.
        client_->Stop();
        client_->Reset();
        check(client_->Start());
    }
}

void WasapiSoundDevice::close() {
    if (client_) {
        client_->Stop();
    }
    render_.reset();
    client_.reset();
    waiting_.clear();
    position_ = 0.0;
}

}  // namespace

std::unique_ptr<SoundDevice> open_sound_device() {
    return std::make_unique<WasapiSoundDevice>();
}

}  // namespace toolkit::wasapi
