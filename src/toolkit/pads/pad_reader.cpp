/*
 * Reads the pads through the focus filter and times the next read. read() records the time, the
 * focus and whether events were left over; due() and wait_ms() decide from those records and from
 * what the pads report.
 */
#include "toolkit/pads/pad_reader.hpp"

#include <algorithm>

#include "toolkit/clock/ms_until.hpp"

namespace toolkit {

// The list returned is reused: the next read empties it.
const std::vector<PadEvent>& PadReader::read(Pads& pads, bool focused) {
    read_.clear();
    passed_.clear();
    more_ = pads.read(read_);
    read_at_ = now_();
    focused_ = focused;
    // Called even when no event came, since pass() alone would leave a change of focus untold.
    focus_.refocus(focused, passed_);
    for (const PadEvent& event : read_) {
        focus_.pass(event, focused, passed_);
    }
    return passed_;
}

// Without the focus nothing a pad does is taken, and it is read only to know what is held when
// the focus comes back.
std::optional<PadReader::Clock::time_point> PadReader::read_by(const Pads& pads, bool held) const {
    const std::optional<std::chrono::milliseconds> within =
        focused_ ? pads.read_within(held) : std::optional(Pads::kPadLook);
    if (!pads.connected() || !within) {
        return std::nullopt;
    }
    return read_at_ + *within;
}

bool PadReader::due(const Pads& pads, bool held, bool calling) const {
    if (more_ || pads.waiting()) {
        return true;
    }
    if (!pads.connected()) {
        return calling && now_() >= read_at_ + Pads::kPadSearch;
    }
    const std::optional<Clock::time_point> by = read_by(pads, held);
    return calling || (by && now_() >= *by);
}

int PadReader::wait_ms(const Pads& pads, bool held, int wait) const {
    // A negative wait means for ever, so any limit replaces it: -1 and 40 give 40, as do 100 and
    // 40.
    const auto sooner = [&wait](int ms) { wait = wait < 0 ? ms : std::min(wait, ms); };
    if (more_ || pads.waiting()) {
        sooner(0);
    }
    if (const std::optional<Clock::time_point> by = read_by(pads, held)) {
        sooner(ms_until(*by, now_()));
    }
    if (const std::optional<Clock::time_point> ends = pads.rumble_ends()) {
        sooner(ms_until(*ends));
    }
    return wait;
}

}  // namespace toolkit
