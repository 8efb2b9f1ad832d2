// What the window does with each event the desktop sent: keys to the key handler, a pointer's
// presses and moves made strokes and taps on the picture shown, a gamepad's doings to the pad
// handler, a repaint, a close.
#include <algorithm>

#include "toolkit/window/window_impl.hpp"

namespace toolkit {

namespace {

// What a finger needs of a target, and the longest a stroke's leg may be, in CSS pixels,
// which desktops' units are near.
constexpr double kFingerSide = 44.0;
constexpr double kLongestLeg = 40.0;
// Shorter than this, a tap's own wobble would stroke.
constexpr double kShortestLeg = 8.0;

}  // namespace

void Window::Impl::handle(const DesktopEvent& event) {
    switch (event.kind) {
        case DesktopEvent::Kind::key:
            call_key_handler({event.keysym});
            break;
        case DesktopEvent::Kind::pointer:
            handle_pointer(event);
            break;
        case DesktopEvent::Kind::repaint:
            repaint_owed = true;
            break;
        case DesktopEvent::Kind::close:
            closed = true;
            break;
        case DesktopEvent::Kind::pad:
            if (pad_handler) {
                pad_handler(event.pad);
            }
            break;
        case DesktopEvent::Kind::devices:
            pads->devices_changed();
            break;
    }
}

std::optional<Fit> Window::Impl::fit_shown() const {
    if (!canvas || frame_size.width <= 0 || frame_size.height <= 0) {
        return std::nullopt;
    }
    return fit_picture(frame_size.width, frame_size.height, *canvas);
}

// A stroke's leg is a cell's width on the screen, within bounds; a tap's point and reach are
// in the canvas's units. Nothing is known of a pointer before the first picture.
void Window::Impl::handle_pointer(const DesktopEvent& event) {
    const std::optional<Fit> fit = fit_shown();
    const Size units = platform->size();
    if (!fit || units.width <= 0) {
        return;
    }
    const double pixels_per_unit = static_cast<double>(frame_size.width) / units.width;
    const double cell =
        canvas->grid() > 0 ? canvas->grid() * fit->scale / pixels_per_unit : kLongestLeg;
    const double leg = std::clamp(cell, kShortestLeg, kLongestLeg);
    const Gestures::Outcome outcome = gestures.take(event, leg);
    if (outcome.stroke && stroke_handler) {
        stroke_handler({*outcome.stroke});
    }
    if (outcome.tap && tap_handler) {
        const double x = (outcome.tap->x * pixels_per_unit - fit->offset_x) / fit->scale;
        const double y = (outcome.tap->y * pixels_per_unit - fit->offset_y) / fit->scale;
        tap_handler({x, y, kFingerSide * pixels_per_unit / fit->scale});
    }
}

}  // namespace toolkit
