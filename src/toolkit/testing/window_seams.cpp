// The window's test seams: its timers fired and its events handed in without waiting on a
// clock or a desktop, and what it showed read back.
#include <chrono>

#include "toolkit/sound/tone_impl.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/window/headless/headless_platform.hpp"
#include "toolkit/window/window_impl.hpp"

namespace toolkit::testing {

struct WindowSeams {
    static Window::Impl& of(Window& window) { return *window.impl_; }
    static const Window::Impl& of(const Window& window) { return *window.impl_; }
};

namespace {

// The in-memory platform, telling when the loop goes to sleep in it and when it wakes.
class TracedPlatform final : public headless::HeadlessPlatform {
  public:
    explicit TracedPlatform(WaitTrace trace) : trace_(std::move(trace)) {}

    void wait(int timeout_ms) override {
        const auto slept = Window::Clock::now();
        headless::HeadlessPlatform::wait(timeout_ms);
        trace_(slept, Window::Clock::now());
    }

  private:
    WaitTrace trace_;
};

}  // namespace

std::size_t timers_armed(const Window& window) {
    return WindowSeams::of(window).timers.size();
}

std::optional<int> next_timer_delay_ms(const Window& window) {
    return WindowSeams::of(window).timers.next_delay_ms();
}

std::optional<Window::Clock::time_point> next_timer_due(const Window& window) {
    return WindowSeams::of(window).timers.next_due();
}

bool fire_next_timer(Window& window) {
    auto& self = WindowSeams::of(window);
    end_hold(*self.tone);
    return self.timers.fire_next();
}

void press_key(Window& window, const KeyEvent& event) {
    auto& self = WindowSeams::of(window);
    end_hold(*self.tone);
    self.call_key_handler(event);
}

void queue_key(Window& window, const std::string& keysym, bool repeat) {
    WindowSeams::of(window).events.push_back({DesktopEvent::Kind::key, keysym, repeat});
}

void queue_pointer(Window& window, PointerPhase phase, int pointer, double x, double y) {
    WindowSeams::of(window).events.push_back(DesktopEvent::of_pointer(phase, pointer, x, y));
}

void queue_close(Window& window) {
    WindowSeams::of(window).events.push_back({DesktopEvent::Kind::close, {}});
}

void present_now(Window& window) {
    auto& self = WindowSeams::of(window);
    self.shown = true;
    self.present_if_changed();
}

std::uint32_t pixel_shown(const Window& window, int x, int y) {
    const auto* headless =
        dynamic_cast<const headless::HeadlessPlatform*>(WindowSeams::of(window).platform.get());
    return headless ? headless->pixel_shown(x, y) : 0;
}

namespace {

headless::HeadlessPlatform* in_memory(const Window& window) {
    return dynamic_cast<headless::HeadlessPlatform*>(WindowSeams::of(window).platform.get());
}

}  // namespace

bool show_as(Window& window, Size units, double ratio) {
    headless::HeadlessPlatform* platform = in_memory(window);
    if (platform == nullptr) {
        return false;
    }
    platform->show_as(units, ratio);
    WindowSeams::of(window).repaint_owed = true;
    return true;
}

int frames_shown(const Window& window) {
    const headless::HeadlessPlatform* platform = in_memory(window);
    return platform ? platform->frames_shown() : -1;
}

bool trace_waits(Window& window, WaitTrace trace) {
    auto& self = WindowSeams::of(window);
    if (!dynamic_cast<headless::HeadlessPlatform*>(self.platform.get())) {
        return false;
    }
    const Size size = self.platform->size();
    self.platform = std::make_unique<TracedPlatform>(std::move(trace));
    self.platform->set_content_size(size, size);
    return true;
}

void sound_through(Window& window, std::unique_ptr<SoundOutput> output) {
    WindowSeams::of(window).tone = tone_on(std::move(output));
}

}  // namespace toolkit::testing
