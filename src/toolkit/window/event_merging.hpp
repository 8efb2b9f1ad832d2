#pragma once

#include <deque>

#include "toolkit/window/platform.hpp"

namespace toolkit {

// Repeats of a held key that fell due while the loop was held (a tone, a long tick) wait
// behind one another; handed over one after another they would act as a burst of presses.
// So of each run of repeats of one key, unbroken by a press of that key, only the last is
// kept: the key goes on repeating at its rhythm from there. Presses are all kept, in order.
void drop_piled_up_repeats(std::deque<DesktopEvent>& events);

// A pointer's moves that waited out a hold are merged the same way, into the last place it
// reached between its press and its lift: the game goes on from where the finger is.
void merge_piled_up_moves(std::deque<DesktopEvent>& events);

}  // namespace toolkit
