#include "toolkit/window/headless/headless_platform.hpp"

#include <cmath>
#include <thread>

namespace toolkit::headless {

// Without a timer nothing can come, so there is nothing to sleep for.
void HeadlessPlatform::wait(int timeout_ms) {
    if (timeout_ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    }
}

Frame HeadlessPlatform::frame() {
    return frame_in(buffer_, screen_ ? screen_->pixels : size_);
}

void HeadlessPlatform::show_as(Size units, double ratio) {
    const auto pixels = [ratio](int length) {
        return static_cast<int>(std::lround(length * ratio));
    };
    screen_ = Screen{units, {pixels(units.width), pixels(units.height)}};
}

}  // namespace toolkit::headless
