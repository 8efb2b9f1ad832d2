#include "toolkit/headless/headless_platform.hpp"

#include <thread>

namespace toolkit {

// Without a timer nothing can come, so there is nothing to sleep for.
void HeadlessPlatform::wait(int timeout_ms) {
    if (timeout_ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    }
}

Platform::Frame HeadlessPlatform::frame() {
    if (buffer_.has_size(size_.width, size_.height)) {
        return {buffer_.pixels(), false};
    }
    if (size_.width <= 0 || size_.height <= 0 || !buffer_.remake(size_.width, size_.height)) {
        return {};
    }
    return {buffer_.pixels(), true};
}

std::unique_ptr<Platform> open_headless_platform() {
    return std::make_unique<HeadlessPlatform>();
}

}  // namespace toolkit
