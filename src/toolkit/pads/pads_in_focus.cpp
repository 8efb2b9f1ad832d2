/*
 * Filters pad events by the window's focus. For each pad it keeps the buttons and stick the window
 * was told of, apart from where the stick really is. Losing the focus releases what was told, and
 * regaining it reports a stick still pushed.
 */
#include "toolkit/pads/pads_in_focus.hpp"

#include <algorithm>

#include "toolkit/pads/pads.hpp"

namespace toolkit {

namespace {

bool at_rest(double x, double y) {
    return x == 0.0 && y == 0.0;
}

}  // namespace

// Adds the pad when it is unknown. The reference points into `pads_`, so adding or erasing a pad
// may invalidate it.
PadsInFocus::Held& PadsInFocus::held(int pad) {
    const auto found = std::find_if(pads_.begin(), pads_.end(),
                                    [pad](const Held& held) { return held.pad == pad; });
    if (found != pads_.end()) {
        return *found;
    }
    pads_.push_back({pad});
    return pads_.back();
}

void PadsInFocus::let_go(Held& pad, std::vector<PadEvent>& into) const {
    for (PadButton button : kPadButtons) {
        if ((pad.told & pad_bit(button)) != 0) {
            into.push_back({PadEvent::Kind::released, pad.pad, button});
        }
    }
    if (pad.stick_told) {
        into.push_back({PadEvent::Kind::stick, pad.pad});
    }
    pad.told = 0;
    pad.stick_told = false;
}

void PadsInFocus::refocus(bool focused, std::vector<PadEvent>& into) {
    if (focused == focused_) {
        return;
    }
    focused_ = focused;
    for (Held& pad : pads_) {
        if (!focused) {
            let_go(pad, into);
        } else if (!at_rest(pad.x, pad.y)) {
            PadEvent stick{PadEvent::Kind::stick, pad.pad, PadButton::south, pad.x, pad.y};
            // Marks the stick as already pushed before the focus came back.
            stick.held_over = true;
            into.push_back(stick);
            pad.stick_told = true;
        }
    }
}

void PadsInFocus::pass(const PadEvent& event, bool focused, std::vector<PadEvent>& into) {
    refocus(focused, into);
    switch (event.kind) {
        case PadEvent::Kind::arrived:
            held(event.pad);
            into.push_back(event);
            return;
        case PadEvent::Kind::gone:
            // The pad's record goes without releases of its buttons; the window gets only the
            // `gone` event.
            std::erase_if(pads_, [&event](const Held& held) { return held.pad == event.pad; });
            into.push_back(event);
            return;
        case PadEvent::Kind::pressed: {
            Held& pad = held(event.pad);
            // A press without the focus is not recorded, so its later release is dropped below,
            // even if the focus is back by then.
            if (focused_) {
                pad.told |= pad_bit(event.button) | event.together;
                into.push_back(event);
            }
            return;
        }
        case PadEvent::Kind::released: {
            Held& pad = held(event.pad);
            const unsigned bit = pad_bit(event.button);
            if ((pad.told & bit) != 0) {
                pad.told &= ~bit;
                into.push_back(event);
            }
            return;
        }
        case PadEvent::Kind::stick: {
            Held& pad = held(event.pad);
            // Kept without the focus too, for refocus() to report later.
            pad.x = event.x;
            pad.y = event.y;
            if (focused_) {
                pad.stick_told = !at_rest(event.x, event.y);
                into.push_back(event);
            }
            return;
        }
    }
}

}  // namespace toolkit
