// Gamepads in the window's loop: read at each step while the window has the focus, looked at
// again within kPadLook while one is connected, and shaken only while the window has it.
#include "toolkit/window/ms_until.hpp"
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

// Read even while another window has the focus, so that what a pad did there is dropped
// rather than taken once the focus comes back. Handed on at once, unless events still wait
// or a tone holds the game: then in their turn behind them.
void Window::Impl::read_pads() {
    pad_events.clear();
    pads->read(pad_events);
    pads_read_at = Clock::now();
    if (!platform->focused()) {
        return;
    }
    for (const PadEvent& pad : pad_events) {
        if (events.empty() && !held() && !closed) {
            if (pad_handler) {
                pad_handler(pad);
            }
            continue;
        }
        DesktopEvent event{DesktopEvent::Kind::pad, {}};
        event.pad = pad;
        events.push_back(std::move(event));
    }
}

void Window::Impl::stop_rumble_unless_focused() {
    const std::optional<Clock::time_point> ends = pads->rumble_ends();
    if (!platform->focused() || (ends && *ends <= Clock::now())) {
        pads->stop_rumble();
    }
}

// A connected pad is only heard when read, and a rumble the system cannot time ends when due.
int Window::Impl::pads_wait_ms(int wait) const {
    const auto sooner = [&wait](int ms) { wait = wait < 0 ? ms : std::min(wait, ms); };
    if (pads->connected()) {
        sooner(ms_until(pads_read_at + kPadLook));
    }
    if (const std::optional<Clock::time_point> ends = pads->rumble_ends()) {
        sooner(ms_until(*ends));
    }
    return wait;
}

}  // namespace toolkit
