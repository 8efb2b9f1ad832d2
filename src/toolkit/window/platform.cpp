/*
 * Holds what a platform reports, in arrival order, until hand_over() drains it into the window's
 * own queue, and settles the size and pixels of the frame painted next.
 */
#include "toolkit/window/platform.hpp"

#include <algorithm>

namespace toolkit {

void Input::key(std::string keysym, bool repeat) {
    DesktopEvent event{DesktopEvent::Kind::key, std::move(keysym), repeat};
    arrived_.push_back(std::move(event));
}

void Input::pointer(PointerPhase phase, int pointer, double x, double y) {
    arrived_.push_back(DesktopEvent::of_pointer(phase, pointer, x, y));
}

void Input::close() {
    arrived_.push_back({DesktopEvent::Kind::close, {}});
}

void Input::repaint() {
    arrived_.push_back({DesktopEvent::Kind::repaint, {}});
}

void Input::devices_changed() {
    arrived_.push_back({DesktopEvent::Kind::devices, {}});
}

void Input::hand_over(std::deque<DesktopEvent>& into) {
    while (!arrived_.empty()) {
        into.push_back(std::move(arrived_.front()));
        arrived_.pop_front();
    }
}

Size frame_size_within(Size wanted, Size screen) {
    // The inner max keeps clamp's lower bound from passing its upper one: a width of 800 wanted on
    // a screen reporting 0 gives 1.
    return {std::clamp(wanted.width, 1, std::max(1, screen.width)),
            std::clamp(wanted.height, 1, std::max(1, screen.height))};
}

Frame frame_in(PixelBuffer& buffer, Size size) {
    // A buffer already at this size keeps its old pixels, so the frame is not marked fresh.
    if (buffer.has_size(size.width, size.height)) {
        return {buffer.pixels(), false};
    }
    if (size.width <= 0 || size.height <= 0 || !buffer.remake(size.width, size.height)) {
        return {};
    }
    return {buffer.pixels(), true};
}

}  // namespace toolkit
