/*
 * Stands in for a sound card without making a sound: samples are only counted, and how many have
 * been taken is worked out from the steady clock. There is no thread behind it; queueing, asking
 * what is queued and clearing each bring the counts up to date first, so time passes for the
 * device only when it is called. The totals go into the shared record under its mutex, which
 * guards the device's own counts as well. Queueing, clearing and closing wake whoever waits on the
 * record.
 */
#include "support/scripted_sound_device.hpp"

#include <algorithm>
#include <thread>

namespace support {

namespace {

using Clock = std::chrono::steady_clock;

class ScriptedDevice final : public toolkit::SoundDevice {
  public:
    ScriptedDevice(Script script, std::shared_ptr<Record> record)
        : script_(script), record_(std::move(record)) {}

    // Sleeps before taking the lock, so a test can read the record while the device is still
    // opening. The device's own counts start again from zero, while the record's totals run on
    // over every opening.
    std::string open() override {
        // The device itself being slow, as a null sink or a Bluetooth headset is.
        std::this_thread::sleep_for(script_.open_takes);
        std::lock_guard lock(record_->mutex);
        ++record_->opens;
        open_ = true;
        opened_at_ = last_ = Clock::now();
        queued_ = taken_ = 0;
        idle_ = true;
        start_cue();
        return {};
    }
    bool is_open() const override { return open_; }
    std::string queue(const std::vector<std::int16_t>& samples) override {
        std::lock_guard lock(record_->mutex);
        // Settles the time before these samples came, so a dry spell is noticed before they hide
        // it. The second call below lets an idle device take its first block at once.
        advance();
        if (ran_dry_) {
            ++record_->gaps;
        }
        queued_ += samples.size();
        record_->given += samples.size();
        record_->changed.notify_all();
        advance();
        return {};
    }
    std::size_t queued() override {
        std::lock_guard lock(record_->mutex);
        advance();
        return queued_ - taken_;
    }
    milliseconds buffered() const override { return milliseconds(10); }
    milliseconds lead() const override { return script_.lead; }
    void clear() override {
        std::lock_guard lock(record_->mutex);
        advance();
        // Drops what is left by counting it as no longer queued; the record's total of taken
        // samples does not grow by it.
        queued_ = taken_;
        start_cue();
        ++record_->clears;
        record_->changed.notify_all();
    }
    bool lost() override {
        std::lock_guard lock(record_->mutex);
        // Only the first opening can be lost, so a device opened again stays.
        return script_.first_lost_after && record_->opens == 1 &&
               Clock::now() - opened_at_ > *script_.first_lost_after;
    }
    void close() override {
        std::this_thread::sleep_for(script_.close_takes);
        std::lock_guard lock(record_->mutex);
        open_ = false;
        ++record_->closes;
        record_->changed.notify_all();
    }

  private:
    void start_cue() {
        taken_in_cue_ = 0;
        ran_dry_ = false;
    }

    // Takes samples at a sound card's pace from the moment it starts draining.
    void advance() {
        const auto now = Clock::now();
        if (script_.drains_after && now > opened_at_ + *script_.drains_after) {
            // Time before draining began does not count. Ten milliseconds of draining give 10000 *
            // 48 / 1000 = 480 samples.
            const auto from = std::max(last_, opened_at_ + *script_.drains_after);
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - from);
            const std::size_t more = static_cast<std::size_t>(us.count()) * kSamplesPerMs / 1000;
            if (script_.block == 0) {
                take(more);
            } else {
                take_blocks(now);
            }
        }
        last_ = now;
    }

    // An idle device takes the first block of what is queued at once; then each block as the
    // last starts to play.
    void take_blocks(Clock::time_point now) {
        // A block of 480 samples lasts 480 * 1000 / 48 = 10000 microseconds.
        const auto block_time = std::chrono::microseconds(script_.block * 1000 / kSamplesPerMs);
        if (idle_) {
            if (queued_ == taken_) {
                return;
            }
            idle_ = false;
            next_block_ = now;
        }
        // Catches up on every block due since the last call. With blocks of 480 and 600 samples
        // queued, it takes 480, then 120, which marks the cue as run dry, then none, which makes
        // the device idle.
        for (; next_block_ <= now; next_block_ += block_time) {
            const std::size_t got = take(script_.block);
            if (got < script_.block && taken_in_cue_ > 0) {
                ran_dry_ = true;
            }
            if (got == 0) {
                idle_ = true;
                return;
            }
        }
    }

    std::size_t take(std::size_t wanted) {
        const std::size_t got = std::min(queued_ - taken_, wanted);
        taken_ += got;
        taken_in_cue_ += got;
        record_->taken += got;
        return got;
    }

    Script script_;
    std::shared_ptr<Record> record_;
    bool open_ = false;
    Clock::time_point opened_at_;
    Clock::time_point last_;
    std::size_t queued_ = 0;
    std::size_t taken_ = 0;
    bool idle_ = true;
    Clock::time_point next_block_;
    std::size_t taken_in_cue_ = 0;
    bool ran_dry_ = false;
};

}  // namespace

std::unique_ptr<toolkit::SoundDevice> scripted_device(const Script& script,
                                                      std::shared_ptr<Record> record) {
    return std::make_unique<ScriptedDevice>(script, std::move(record));
}

}  // namespace support
