/*
 * Keeps armed timers in an unsorted vector and searches it for the earliest whenever one is asked
 * about or fired. Each timer carries its due time and a rising order number, which settle its
 * turn.
 */
#include "toolkit/window/timer_queue.hpp"

#include <algorithm>

#include "toolkit/clock/ms_until.hpp"

namespace toolkit {

TimerQueue::TimerQueue(Now now) : now_(std::move(now)) {}

void TimerQueue::add(int delay_ms, std::function<void()> callback,
                     std::optional<Clock::time_point> from) {
    const int delay = std::max(0, delay_ms);
    // Counting from `from` keeps lateness out of the next deadline: 20 ms from 1000 is due at
    // 1020, even when armed at 1007.
    timers_.push_back({from.value_or(now_()) + std::chrono::milliseconds(delay), next_order_++,
                       delay, std::move(callback)});
}

std::size_t TimerQueue::earliest() const {
    const auto found =
        std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    // With no timers this would be index 0, out of range, so callers check for an empty vector
    // first.
    return static_cast<std::size_t>(found - timers_.begin());
}

std::optional<TimerQueue::Clock::time_point> TimerQueue::next_due() const {
    if (timers_.empty()) {
        return std::nullopt;
    }
    return timers_[earliest()].due;
}

std::optional<int> TimerQueue::next_delay_ms() const {
    if (timers_.empty()) {
        return std::nullopt;
    }
    return timers_[earliest()].delay_ms;
}

bool TimerQueue::fire_next() {
    if (timers_.empty()) {
        return false;
    }
    const auto it = timers_.begin() + static_cast<std::ptrdiff_t>(earliest());
    // Taken out first: the callback may arm timers, which moves the others.
    std::function<void()> callback = std::move(it->callback);
    timers_.erase(it);
    callback();
    return true;
}

bool TimerQueue::due() const {
    const std::optional<Clock::time_point> due = next_due();
    // A timer 0.4 ms ahead already counts as due, one 0.6 ms ahead does not.
    return due && *due <= now_() + kEarlyGrace;
}

int TimerQueue::wait_ms() const {
    const std::optional<Clock::time_point> due = next_due();
    if (!due) {
        return -1;
    }
    return ms_until(*due, now_());
}

}  // namespace toolkit
