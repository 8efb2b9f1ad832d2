/*
 * Compares two sets of button bits: from south held to east and up held, it adds a release of
 * south, then one press of east with up in `together`.
 */
#include "toolkit/pads/pads.hpp"

namespace toolkit {

void changes_between(int pad, unsigned was, unsigned is, std::vector<PadEvent>& into) {
    for (PadButton button : kPadButtons) {
        if ((was & ~is & pad_bit(button)) != 0) {
            into.push_back({PadEvent::Kind::released, pad, button});
        }
    }
    const unsigned pressed = is & ~was;
    for (PadButton button : kPadButtons) {
        if ((pressed & pad_bit(button)) != 0) {
            PadEvent press{PadEvent::Kind::pressed, pad, button};
            press.together = pressed & ~pad_bit(button);
            into.push_back(press);
            return;
        }
    }
}

}  // namespace toolkit
