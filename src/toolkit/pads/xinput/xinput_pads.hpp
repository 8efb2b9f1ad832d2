#pragma once

#include <memory>

#include "toolkit/pads/pads.hpp"

namespace toolkit::xinput {

// Gamepads through XInput, loaded at run time (xinput1_4, else 1_3, else 9_1_0): the four
// slots' pads, read at the loop's steps; an empty slot is looked at again only when the system
// says its devices changed. Empty where no XInput can be had: keys alone play, and nothing is
// said, as a Windows without one has no pad to say it of.
std::unique_ptr<Pads> open_pads();

}  // namespace toolkit::xinput
