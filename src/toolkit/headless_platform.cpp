/*
 * Hands out an in-memory picture that is kept until the size changes; the frame's last field is
 * true just when the buffer was made anew.
 */
#include "toolkit/headless_platform.hpp"

namespace toolkit {

Platform::Frame HeadlessPlatform::frame() {
    if (buffer_.has_size(size_.width, size_.height)) {
        return {buffer_.cr(), size_.width, size_.height, false};
    }
    if (size_.width <= 0 || size_.height <= 0 || !buffer_.remake(size_.width, size_.height)) {
        return {};
    }
    return {buffer_.cr(), size_.width, size_.height, true};
}

std::uint32_t HeadlessPlatform::pixel_shown(int x, int y) const {
    return buffer_.rgb_at(x, y);
}

}  // namespace toolkit
