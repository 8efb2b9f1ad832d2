#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace toolkit {

// One-shot timers in the order they fall due, those due together in the order they were
// armed. The clock is given, so that tests can move it.
class TimerQueue {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    explicit TimerQueue(Now now = Clock::now);

    // Due `delay_ms` after `from`, or after now when not given.
    void add(int delay_ms, std::function<void()> callback,
             std::optional<Clock::time_point> from = std::nullopt);

    std::size_t size() const { return timers_.size(); }
    bool empty() const { return timers_.empty(); }
    std::optional<Clock::time_point> next_due() const;
    // The delay the earliest timer was armed with.
    std::optional<int> next_delay_ms() const;

    // Runs the earliest timer, due or not; false when there is none.
    bool fire_next();

    // Runs the timers due now, in order, each through `fire`, which is to call fire_next()
    // with whatever the caller does around a callback. Timers armed by them wait for the next
    // round, even when due at once, so a chain of zero delays cannot hold the loop;
    // `keep_going` answering false ends the round early.
    template <typename Fire, typename KeepGoing>
    void run_due(Fire fire, KeepGoing keep_going);

    // Whether the earliest timer is due now.
    bool due() const;
    // Whole milliseconds to sleep until the earliest timer is due, 0 when it is; -1 without
    // timers.
    int wait_ms() const;

    // The loop sleeps in whole milliseconds; a timer this close to its deadline runs now
    // rather than after one more sleep, so ticks keep time within half a millisecond.
    static constexpr auto kEarlyGrace = std::chrono::microseconds(500);

  private:
    struct Timer {
        Clock::time_point due;
        std::uint64_t order;
        int delay_ms;
        std::function<void()> callback;
    };
    std::size_t earliest() const;

    Now now_;
    std::vector<Timer> timers_;
    std::uint64_t next_order_ = 0;
};

template <typename Fire, typename KeepGoing>
void TimerQueue::run_due(Fire fire, KeepGoing keep_going) {
    const auto round_began = now_();
    const std::uint64_t armed_before = next_order_;
    while (!timers_.empty() && keep_going()) {
        const Timer& next = timers_[earliest()];
        if (next.due > round_began + kEarlyGrace || next.order >= armed_before) {
            break;
        }
        fire();
    }
}

}  // namespace toolkit
