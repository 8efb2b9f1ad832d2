/*
 * Plays tones through a sound device from a thread of its own. The game's side leaves samples and
 * flags under the mutex and wakes serve(), which takes them all at once, lets the lock go and
 * passes them to feed(). Between hand-overs next_check() sets when watch_device() next looks for a
 * device that is lost, stalled or quiet long enough to close. A failure is kept for problem() to
 * return and puts off the next opening by timings_.retry.
 */
#include "toolkit/sound/audio_thread.hpp"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

namespace toolkit {

namespace {

// How often a device playing a tone is looked at: whether it goes on taking samples.
constexpr std::chrono::milliseconds kWatchSlice{10};

std::chrono::milliseconds length_of(std::size_t samples) {
    return std::chrono::milliseconds(static_cast<long long>(samples) * 1000 / kSampleRate);
}

std::size_t samples_in(std::chrono::milliseconds length) {
    return static_cast<std::size_t>(length.count()) * kSampleRate / 1000;
}

}  // namespace

AudioThread::AudioThread(std::unique_ptr<SoundDevice> device, const SoundTimings& timings)
    : timings_(timings), device_(std::move(device)) {}

std::shared_ptr<AudioThread> AudioThread::start(std::unique_ptr<SoundDevice> device,
                                                const SoundTimings& timings, std::thread& runner) {
    auto audio = std::shared_ptr<AudioThread>(new AudioThread(std::move(device), timings));
    try {
        // The thread holds its own reference, so that one stuck in the sound system at exit
        // may be left to go with the process.
        runner = std::thread([audio] { audio->serve(); });
    } catch (const std::system_error& error) {
        // With no thread made, ended_ is set here, so hand_over() drops its samples and stop()
        // returns true at once.
        audio->refuse(error.what());
    }
    return audio;
}

void AudioThread::refuse(const std::string& why) {
    std::lock_guard lock(mutex_);
    ended_ = true;
    problem_ = why;
}

void AudioThread::hand_over(std::vector<std::int16_t> samples, bool new_cue) {
    {
        std::lock_guard lock(mutex_);
        if (ended_) {
            return;
        }
        if (new_cue) {
            pending_ = std::move(samples);
            new_cue_ = true;
        } else {
            // new_cue_ is left as it is: a tone added to a cue not yet taken must not hide that
            // cue's start.
            pending_.insert(pending_.end(), samples.begin(), samples.end());
        }
        // Counts from the oldest hand-over not taken, so that steady cues cannot keep putting off
        // the no-answer report.
        if (!waiting_since_) {
            waiting_since_ = Clock::now();
        }
    }
    work_.notify_one();
}

void AudioThread::cut_short() {
    {
        std::lock_guard lock(mutex_);
        pending_.clear();
        // Wakes the thread even with nothing pending, as the device may still hold samples to
        // clear.
        cut_ = true;
    }
    work_.notify_one();
}

std::string AudioThread::problem() const {
    std::lock_guard lock(mutex_);
    // Stuck inside the sound system, the thread cannot say so itself.
    if (waiting_since_ && Clock::now() - *waiting_since_ > timings_.no_answer) {
        return "the sound system does not answer";
    }
    return problem_;
}

bool AudioThread::stop(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    work_.notify_one();
    if (ended_signal_.wait_for(lock, bound, [this] { return ended_; })) {
        return true;
    }
    ended_signal_.wait(lock, [this] { return ended_ || in_sound_system_; });
    return ended_;
}

// Needs the lock held on entry. The call runs without it because feed() and watch_device() may
// lock the same mutex through set_problem().
template <class Call>
void AudioThread::in_sound_system(std::unique_lock<std::mutex>& lock, Call call) {
    in_sound_system_ = true;
    // Tells a stop() already past its bound before the call begins, as the call may never return.
    ended_signal_.notify_all();
    lock.unlock();
    call();
    lock.lock();
    in_sound_system_ = false;
}

void AudioThread::set_problem(const std::string& why) {
    std::lock_guard lock(mutex_);
    problem_ = why;
}

void AudioThread::serve() {
    std::unique_lock lock(mutex_);
    const auto wanted = [this] { return stopping_ || cut_ || !pending_.empty(); };
    while (!stopping_) {
        if (!pending_.empty() || cut_) {
            std::vector<std::int16_t> samples = std::move(pending_);
            // A moved-from vector has no promised content, and the waits rely on this one being
            // empty.
            pending_.clear();
            const bool new_cue = std::exchange(new_cue_, false);
            const bool cut = std::exchange(cut_, false);
            waiting_since_.reset();
            in_sound_system(lock, [&] { feed(std::move(samples), new_cue, cut); });
            continue;
        }
        const std::optional<Clock::time_point> check = next_check();
        if (!check) {
            work_.wait(lock, wanted);
        } else if (!work_.wait_until(lock, *check, wanted)) {
            in_sound_system(lock, [this] { watch_device(); });
        }
    }
    if (device_->is_open()) {
        in_sound_system(lock, [this] {
            device_->clear();
            device_->close();
        });
    }
    lock.unlock();
    device_->leave_thread();
    lock.lock();
    ended_ = true;
    ended_signal_.notify_all();
}

std::optional<AudioThread::Clock::time_point> AudioThread::next_check() const {
    if (!device_->is_open()) {
        return std::nullopt;
    }
    if (progress_queued_ > 0) {
        return Clock::now() + kWatchSlice;
    }
    // With nothing queued, one look is enough, at the moment the device may be closed.
    return heard_by_ + timings_.linger;
}

void AudioThread::feed(std::vector<std::int16_t> samples, bool new_cue, bool cut) {
    // What the device still holds of an earlier cue is dropped; the time it has taken nothing
    // goes on counting, so a device that never answers is given up however often cues come.
    bool drained = progress_queued_ == 0;
    if ((cut || new_cue) && device_->is_open()) {
        device_->clear();
        progress_queued_ = 0;
    }
    if (samples.empty()) {
        return;
    }
    if (!device_->is_open()) {
        if (!open_device()) {
            return;
        }
        drained = true;
    }
    if (new_cue) {
        samples.insert(samples.begin(), samples_in(device_->lead()), 0);
    }
    if (const std::string why = device_->queue(samples); !why.empty()) {
        give_up(why);
        return;
    }
    const auto now = Clock::now();
    // Only a device that had nothing left to take starts a new count; one still holding samples
    // keeps its old time, even if they were just cleared.
    if (drained) {
        progress_at_ = now;
    }
    progress_queued_ = device_->queued();
    heard_by_ = now + length_of(progress_queued_) + device_->buffered();
}

bool AudioThread::open_device() {
    const auto now = Clock::now();
    // Until the retry time feed() drops its samples, so tones are lost rather than played late.
    if (next_attempt_ && now < *next_attempt_) {
        return false;
    }
    if (const std::string why = device_->open(); !why.empty()) {
        set_problem(why);
        // Reads the clock again, since open() itself may have taken long.
        next_attempt_ = Clock::now() + timings_.retry;
        return false;
    }
    next_attempt_.reset();
    heard_by_ = Clock::now();
    return true;
}

void AudioThread::give_up(const std::string& why) {
    device_->clear();
    device_->close();
    progress_queued_ = 0;
    next_attempt_ = Clock::now() + timings_.retry;
    set_problem(why);
}

void AudioThread::watch_device() {
    if (device_->lost()) {
        give_up("the sound device went away");
        return;
    }
    const auto now = Clock::now();
    const std::size_t queued = device_->queued();
    if (queued < progress_queued_) {
        // Taking samples: it plays.
        progress_at_ = now;
        // Cleared here and not on opening, so an old problem stands until the device really takes
        // samples.
        set_problem({});
        if (queued == 0) {
            // The queue is empty, but the device's own buffer has still to sound before the linger
            // starts.
            heard_by_ = now + device_->buffered();
        }
        progress_queued_ = queued;
        return;
    }
    if (queued > 0 && now - progress_at_ > timings_.no_answer) {
        give_up("the sound system does not answer");
        return;
    }
    if (queued == 0 && progress_queued_ == 0 && now >= heard_by_ + timings_.linger) {
        device_->close();
    }
}

}  // namespace toolkit
