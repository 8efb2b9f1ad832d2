#pragma once

#include <vector>

#include "toolkit/window.hpp"

namespace toolkit {

// The pads as a window takes them: nothing while another window has the focus; as it goes,
// every button held and the stick count as let go; when it comes back, a button still held is
// no new press, and a stick still pushed is where it was, not a push anew.
class PadsInFocus {
  public:
    // What `event`, read while the window has the focus or not, is to the window, at the end of
    // `into`. A change of the focus since the last event is told first.
    void pass(const PadEvent& event, bool focused, std::vector<PadEvent>& into);
    // The window's focus as it is now: what its change lets go or holds over, at the end of
    // `into`.
    void refocus(bool focused, std::vector<PadEvent>& into);

  private:
    struct Held {
        int pad = 0;
        // The buttons the window was told are down.
        unsigned told = 0;
        double x = 0.0;
        double y = 0.0;
        bool stick_told = false;
    };
    Held& held(int pad);
    void let_go(Held& pad, std::vector<PadEvent>& into) const;

    std::vector<Held> pads_;
    bool focused_ = true;
};

}  // namespace toolkit
