// Tones as samples, fed to a device by the audio thread.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

#include "toolkit/sound/audio_thread.hpp"
#include "toolkit/sound/sound_device.hpp"
#include "toolkit/sound/sound_output.hpp"

namespace toolkit {

namespace {

constexpr double kAmplitude = kToneLevel * 32767.0;
// How long closing waits for the audio thread before leaving it be.
constexpr std::chrono::milliseconds kStopGrace{300};

int samples_for(int ms) {
    return static_cast<int>(static_cast<long long>(ms) * kSampleRate / 1000);
}

// The thread's samples queue behind one another, so a tone of a cue starts where the one
// before it ends without being told when.
class FedByAudioThread final : public SoundOutput {
  public:
    FedByAudioThread(std::unique_ptr<SoundDevice> device, const SoundTimings& timings)
        : audio_(AudioThread::start(std::move(device), timings, runner_)) {}
    // A thread that ended is joined, so that none is still finishing as the process exits
    // (which Windows' runtime does not survive); one stuck in the sound system is let go.
    ~FedByAudioThread() override {
        const bool ended = audio_->stop(kStopGrace);
        if (runner_.joinable()) {
            if (ended) {
                runner_.join();
            } else {
                runner_.detach();
            }
        }
    }
    FedByAudioThread(const FedByAudioThread&) = delete;
    FedByAudioThread& operator=(const FedByAudioThread&) = delete;

    void sound(int freq, int duration_ms, bool new_cue, Clock::duration) override {
        audio_->hand_over(synthesize_tone(freq, duration_ms), new_cue);
    }
    void cut_short() override { audio_->cut_short(); }
    std::string problem() const override { return audio_->problem(); }

  private:
    std::thread runner_;
    std::shared_ptr<AudioThread> audio_;
};

}  // namespace

std::vector<std::int16_t> synthesize_tone(int freq, int duration_ms) {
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

std::unique_ptr<SoundOutput> fed_by_audio_thread(std::unique_ptr<SoundDevice> device,
                                                 const SoundTimings& timings) {
    return std::make_unique<FedByAudioThread>(std::move(device), timings);
}

}  // namespace toolkit
