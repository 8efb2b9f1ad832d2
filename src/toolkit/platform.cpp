/*
 * Limits frame sizes to the screen's, and remakes a pixel buffer only when the size asked for
 * differs.
 */
#include "toolkit/platform.hpp"

#include <algorithm>

namespace toolkit {

Size frame_size_within(Size wanted, Size screen) {
    // A screen width of 0 still gives an upper bound of 1: std::clamp is undefined when its bounds
    // cross.
    return {std::clamp(wanted.width, 1, std::max(1, screen.width)),
            std::clamp(wanted.height, 1, std::max(1, screen.height))};
}

Platform::Frame frame_in(PixelBuffer& buffer, Size size) {
    if (buffer.has_size(size.width, size.height)) {
        return {buffer.pixels(), false};
    }
    if (size.width <= 0 || size.height <= 0 || !buffer.remake(size.width, size.height)) {
        return {};
    }
    return {buffer.pixels(), true};
}

}  // namespace toolkit
