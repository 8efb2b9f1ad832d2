#pragma once

#include <memory>

#include "toolkit/pads/pads.hpp"

namespace toolkit::headless {

// Where no pad can be had: a window in memory, or a system whose pads could not be reached.
std::unique_ptr<Pads> open_no_pads();

}  // namespace toolkit::headless
