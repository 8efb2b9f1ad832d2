#include "toolkit/pads/pad_reader.hpp"

#include <algorithm>

#include "toolkit/window/ms_until.hpp"

namespace toolkit {

const std::vector<PadEvent>& PadReader::read(Pads& pads, bool focused) {
    read_.clear();
    passed_.clear();
    more_ = pads.read(read_);
    read_at_ = Clock::now();
    focused_ = focused;
    focus_.refocus(focused, passed_);
    for (const PadEvent& event : read_) {
        focus_.pass(event, focused, passed_);
    }
    return passed_;
}

int PadReader::wait_ms(const Pads& pads, bool held, int wait) const {
    const auto sooner = [&wait](int ms) { wait = wait < 0 ? ms : std::min(wait, ms); };
    if (more_) {
        sooner(0);
    }
    // Without the focus nothing a pad does is taken, and it is read only to know what is
    // held when the focus comes back.
    const std::optional<std::chrono::milliseconds> within =
        focused_ ? pads.read_within(held) : std::optional(Pads::kPadLook);
    if (pads.connected() && within) {
        sooner(ms_until(read_at_ + *within));
    }
    if (const std::optional<Clock::time_point> ends = pads.rumble_ends()) {
        sooner(ms_until(*ends));
    }
    return wait;
}

}  // namespace toolkit
