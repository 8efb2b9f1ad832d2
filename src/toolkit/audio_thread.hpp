#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace toolkit {

// The one thread that talks to the sound system: SDL's audio subsystem and its device live
// here, so a sound server that hangs holds only this thread, never the game's. It starts SDL's
// audio and opens the device when a tone comes, and ends both once the game has been quiet for
// a moment, so that between cues no stream is open and nothing of the audio wakes.
//
// The game's thread hands over one tone at a time and waits, with a bound, until it has been
// heard. All state the two threads share is behind one mutex; the thread holds its own
// reference to it, so it may outlive the Tone that started it when it is stuck at exit.
class AudioThread {
  public:
    enum class Outcome {
        heard,
        silent,     // no device could be had; `problem()` says why
        no_answer,  // the thread did not finish in time: the sound system does not answer
        cut_short,  // the player's side asked for it
    };

    // Starts the thread. Call on the game's thread, before other threads read the environment.
    static std::shared_ptr<AudioThread> start();

    // Plays the samples and waits until they have been heard, at most `bound` longer than
    // they last; `stop_asked` is polled meanwhile and cuts the tone short when true.
    template <typename StopAsked>
    Outcome play(std::vector<std::int16_t> samples, int duration_ms,
                 std::chrono::milliseconds bound, StopAsked stop_asked);

    // Why the last tone was silent; empty when it was heard.
    std::string problem() const;

    // Asks the thread to close its device and end; true when it did within `bound`. A thread
    // that did not is left to itself, and SDL is not shut down under it.
    bool stop(std::chrono::milliseconds bound);

  private:
    using Clock = std::chrono::steady_clock;

    // With no thread to play them, every tone is silent for this reason.
    void refuse(const std::string& why);
    bool hand_over(std::vector<std::int16_t> samples);
    // Waits at most until `until` for the tone to be done; true when it is.
    bool wait_done(Clock::time_point until);
    void cut_short();

    void serve();
    std::string sound(const std::vector<std::int16_t>& samples);
    std::string ensure_device();
    bool start_audio();
    void end_audio();
    bool open_device();
    void close_device();
    bool device_lost() const;
    // Closes a device that went away, to be tried again later; says so.
    std::string lose_device();
    std::string wait_until_heard();
    bool cancelled();

    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::vector<std::int16_t> request_;
    bool requested_ = false;
    bool busy_ = false;
    bool cancel_ = false;
    bool stopping_ = false;
    bool ended_ = false;
    std::string problem_;

    // Only the audio thread touches these.
    bool audio_started_ = false;
    std::uint32_t device_ = 0;
    int buffer_ms_ = 0;
    std::optional<Clock::time_point> next_attempt_;
};

template <typename StopAsked>
AudioThread::Outcome AudioThread::play(std::vector<std::int16_t> samples, int duration_ms,
                                       std::chrono::milliseconds bound, StopAsked stop_asked) {
    if (!hand_over(std::move(samples))) {
        return Outcome::no_answer;
    }
    const auto give_up = Clock::now() + std::chrono::milliseconds(duration_ms) + bound;
    // Short slices, so that a close of the window is seen while a tone sounds.
    constexpr auto kSlice = std::chrono::milliseconds(20);
    while (!wait_done(std::min(give_up, Clock::now() + kSlice))) {
        if (stop_asked()) {
            cut_short();
            return Outcome::cut_short;
        }
        if (Clock::now() >= give_up) {
            cut_short();
            return Outcome::no_answer;
        }
    }
    return problem().empty() ? Outcome::heard : Outcome::silent;
}

}  // namespace toolkit
