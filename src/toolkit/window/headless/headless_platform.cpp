#include "toolkit/window/headless/headless_platform.hpp"

#include <thread>

namespace toolkit::headless {

// Without a timer nothing can come, so there is nothing to sleep for.
void HeadlessPlatform::wait(int timeout_ms) {
    if (timeout_ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    }
}

Frame HeadlessPlatform::frame() {
    return frame_in(buffer_, size_);
}

}  // namespace toolkit::headless
