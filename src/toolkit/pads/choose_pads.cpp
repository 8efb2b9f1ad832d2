/*
 * Chooses where pads come from, falling back to an object without pads when no driver opens, so
 * that the caller never gets null.
 */
#include "toolkit/pads/headless/no_pads.hpp"
#include "toolkit/pads/pads.hpp"

namespace toolkit {

std::unique_ptr<Pads> open_pads(Desktop desktop, std::string& problem) {
    problem.clear();
    if (desktop == Desktop::in_memory) {
        return headless::open_no_pads();
    }
    if (std::unique_ptr<Pads> pads = PadDriver::open_first(pad_drivers(), problem)) {
        return pads;
    }
    return headless::open_no_pads();
}

}  // namespace toolkit
