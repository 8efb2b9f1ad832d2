#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "toolkit/pads/pads.hpp"
#include "toolkit/pads/pads_in_focus.hpp"

namespace toolkit {

// The pads as the window's loop reads them: what they did, as a window with the focus or
// without it takes it, and how long the loop may sleep before they must be read again.
class PadReader {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    explicit PadReader(Now now = Clock::now) : now_(std::move(now)) {}

    // Whether the pads are to be read at a step of the loop's, which runs the window's
    // callbacks (`calling`) or only takes what woke it: with a pad connected at every step
    // that calls, and at others once it may have done what a later read would miss; without
    // one, about once a second at a step that calls, so that looking for one wakes nothing.
    bool due(const Pads& pads, bool held, bool calling) const;
    // What `pads` did since the last read, in the order it came.
    const std::vector<PadEvent>& read(Pads& pads, bool focused);
    // `wait` (-1 for ever), cut to when the pads are next to be read: at once while a read left
    // some of what they did unread.
    int wait_ms(const Pads& pads, bool held, int wait) const;

  private:
    PadsInFocus focus_;
    std::vector<PadEvent> read_;
    std::vector<PadEvent> passed_;
    Clock::time_point read_at_;
    // When the pads, connected, must next be read not to miss what they do.
    std::optional<Clock::time_point> read_by(const Pads& pads, bool held) const;

    Now now_;
    bool more_ = false;
    bool focused_ = true;
};

}  // namespace toolkit
