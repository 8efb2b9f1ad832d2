// Gamepads in the window's loop: read at its steps, what they did entering the window's events
// with the desktop's, and shaken only while the window has the focus.
#include "toolkit/window/window_impl.hpp"

namespace toolkit {

void Window::on_pad(std::function<void(const PadEvent&)> handler) {
    impl_->pad_handler = std::move(handler);
}

void Window::rumble(double light, double heavy, int ms) {
    if (ms > 0 && impl_->platform->focused()) {
        impl_->pads->rumble(light, heavy, std::chrono::milliseconds(ms));
    }
}

// Read while tones hold the game too, as a pad whose state alone is known would lose what it
// did meanwhile; taken, like a key pressed then, once they end.
void Window::Impl::read_pads() {
    for (const PadEvent& pad : pad_reader.read(*pads, platform->focused())) {
        events.push_back(DesktopEvent::of_pad(pad));
    }
}

void Window::Impl::stop_rumble_unless_focused() {
    const std::optional<Clock::time_point> ends = pads->rumble_ends();
    if (!platform->focused() || (ends && *ends <= Clock::now())) {
        pads->stop_rumble();
    }
}

}  // namespace toolkit
