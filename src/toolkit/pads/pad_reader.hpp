#pragma once

#include <chrono>
#include <vector>

#include "toolkit/pads/pads.hpp"
#include "toolkit/pads/pads_in_focus.hpp"

namespace toolkit {

// The pads as the window's loop reads them: what they did, as a window with the focus or
// without it takes it, and how long the loop may sleep before they must be read again.
class PadReader {
  public:
    using Clock = std::chrono::steady_clock;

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
    bool more_ = false;
    bool focused_ = true;
};

}  // namespace toolkit
