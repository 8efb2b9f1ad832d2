#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/sound/sound_device.hpp"

namespace toolkit {

// The one thread that talks to the sound system, so that a sound system that is slow or hangs
// holds only this thread, never the game's. The game hands tones over and goes on; the thread
// opens the device when they come, gives it the samples as fast as it takes them, watches that
// it takes them, and closes it once the game has been quiet for a moment, so that between cues
// no stream is open and nothing of the audio wakes.
//
// All state the two threads share is behind one mutex, never held while the device is called.
// The thread holds its own reference to it, so it may outlive the Tone that started it when
// it is stuck at exit.
class AudioThread {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts the thread, given to `runner` to join once stop() says it ended, or else to let
    // go. The environment the sound system reads must be set before.
    static std::shared_ptr<AudioThread> start(std::unique_ptr<SoundDevice> device,
                                              const SoundTimings& timings, std::thread& runner);

    // Queues the samples behind those of the same cue; a new cue takes the place of whatever
    // of the last one is still waiting, so the sound never lags the game by more than a cue.
    // Never waits on the sound system.
    void hand_over(std::vector<std::int16_t> samples, bool new_cue);
    // Drops whatever is still waiting to be heard.
    void cut_short();

    // Why tones do not sound now; empty while they do.
    std::string problem() const;

    // Asks the thread to close its device and end; true when it did. A thread still inside
    // the sound system after `bound` is left to itself and goes with the process; one that is
    // not, but has yet to run (a busy machine), is waited for, as it ends as soon as it runs.
    bool stop(std::chrono::milliseconds bound);

  private:
    AudioThread(std::unique_ptr<SoundDevice> device, const SoundTimings& timings);

    void refuse(const std::string& why);
    void serve();
    // Runs a call into the sound system with the lock let go, known to stop() meanwhile.
    template <class Call>
    void in_sound_system(std::unique_lock<std::mutex>& lock, Call call);
    void feed(std::vector<std::int16_t> samples, bool new_cue, bool cut);
    bool open_device();
    void watch_device();
    void give_up(const std::string& why);
    void set_problem(const std::string& why);
    std::optional<Clock::time_point> next_check() const;

    const SoundTimings timings_;

    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable ended_signal_;
    std::vector<std::int16_t> pending_;
    bool new_cue_ = false;
    bool cut_ = false;
    bool stopping_ = false;
    bool ended_ = false;
    bool in_sound_system_ = false;
    std::string problem_;
    // Samples handed over and not yet taken by the thread, since when.
    std::optional<Clock::time_point> waiting_since_;

    // Only the audio thread touches these.
    std::unique_ptr<SoundDevice> device_;
    std::optional<Clock::time_point> next_attempt_;
    // When the device last took samples, and how many it then held.
    Clock::time_point progress_at_;
    std::size_t progress_queued_ = 0;
    // When what was last given will have been heard.
    Clock::time_point heard_by_;
};

}  // namespace toolkit
