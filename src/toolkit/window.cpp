#include "toolkit/window.hpp"

#include <algorithm>
#include <deque>
#include <map>

#include "toolkit/headless/headless_platform.hpp"
#include "toolkit/paint.hpp"
#include "toolkit/pixels.hpp"
#include "toolkit/platform.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/timer_queue.hpp"

namespace toolkit {

namespace {

// Events taken per wake-up before timers get their turn again, so a flood of keys cannot
// starve the tick.
constexpr std::size_t kEventsPerWake = 256;

// Repeats of a held key that fell due while the loop was held (a tone, a long tick) wait
// behind one another; handed over one after another they would act as a burst of presses.
// So of each run of repeats of one key, unbroken by a press of that key, only the last is
// kept: the key goes on repeating at its rhythm from there. Presses are all kept, in order.
void drop_piled_up_repeats(std::deque<DesktopEvent>& events) {
    std::map<std::string, bool> later_is_repeat;
    for (auto event = events.end(); event != events.begin();) {
        --event;
        if (event->kind != DesktopEvent::Kind::key) {
            continue;
        }
        const auto later = later_is_repeat.find(event->keysym);
        const bool superseded = event->repeat && later != later_is_repeat.end() && later->second;
        if (superseded) {
            event = events.erase(event);
            continue;
        }
        later_is_repeat[event->keysym] = event->repeat;
    }
}

std::unique_ptr<Platform> open_platform(Desktop desktop, const std::string& application_id) {
    if (desktop == Desktop::in_memory) {
        return open_headless_platform();
    }
    return open_desktop_platform(application_id);
}

}  // namespace

struct Window::Impl {
    // The platform comes first, before the tone starts its thread: opening a desktop may set
    // the environment and how signals are handled, which only the one thread may do.
    Impl(Desktop desktop, const std::string& application_id)
        : platform(open_platform(desktop, application_id)) {
        prepare_memory_for_frames();
    }

    void call_key_handler(const KeyEvent& event) const {
        if (key_handler) {
            key_handler(event);
        }
    }

    bool fire_next_timer();
    bool close_waiting();
    std::optional<Ending> ending() const;
    void handle_queued_events();
    void handle(const DesktopEvent& event);
    void wait_for_events();
    void present_if_changed();
    void present(bool everything);

    std::unique_ptr<Platform> platform;
    Tone tone;
    std::unique_ptr<Canvas> canvas;
    Painter painter;
    TimerQueue timers;
    std::deque<DesktopEvent> events;
    std::function<void(const KeyEvent&)> key_handler;
    testing::TimerTrace timer_trace;
    std::string title;
    bool closed = false;
    bool shown = false;
    // A repaint of everything was asked for and not yet done.
    bool repaint_owed = false;
};

Window::Window(Desktop desktop, const std::string& application_id)
    : impl_(std::make_unique<Impl>(desktop, application_id)) {
    impl_->tone.set_interrupt([this] { return impl_->close_waiting(); });
}

Window::~Window() = default;

void Window::set_title(const std::string& title) {
    impl_->title = title;
    impl_->platform->set_title(title);
}

std::string Window::title() const {
    return impl_->title;
}

Canvas& Window::create_canvas(int width, int height, std::string_view background, int grid) {
    impl_->canvas = std::make_unique<Canvas>(width, height, background, grid);
    impl_->platform->set_content_size({width, height},
                                      {std::max(1, width / 4), std::max(1, height / 4)});
    return *impl_->canvas;
}

void Window::set_icon(const Canvas& picture) {
    // Task bars ask for about this size.
    constexpr int kSide = 64;
    PixelBuffer icon;
    if (!icon.remake(kSide, kSide)) {
        return;
    }
    Painter painter;
    painter.paint(picture, icon.pixels());
    impl_->platform->set_icon(icon.pixels());
}

Canvas& Window::canvas() {
    if (!impl_->canvas) {
        throw std::logic_error("the window has no canvas yet");
    }
    return *impl_->canvas;
}

Size Window::size() const {
    return impl_->platform->size();
}

void Window::after(int ms, std::function<void()> callback) {
    impl_->timers.add(ms, std::move(callback));
}

void Window::on_key(std::function<void(const KeyEvent&)> handler) {
    impl_->key_handler = std::move(handler);
}

std::string Window::decoration_notice() const {
    return impl_->platform->decoration_notice();
}

bool Window::fonts_available() {
    return toolkit::fonts_available();
}

Tone& Window::tone() {
    return impl_->tone;
}

// Takes the events that came meanwhile, which wait in order behind the close if there is one.
bool Window::Impl::close_waiting() {
    if (closed || platform->end_requested() || platform->lost()) {
        return true;
    }
    platform->take_events(events);
    return std::any_of(events.begin(), events.end(), [](const DesktopEvent& event) {
        return event.kind == DesktopEvent::Kind::close;
    });
}

Ending Window::run() {
    Impl& self = *impl_;
    self.closed = false;
    self.platform->show();
    self.shown = true;
    self.present(true);
    while (true) {
        if (const std::optional<Ending> end = self.ending()) {
            return *end;
        }
        self.timers.run_due(
            [&self] {
                self.fire_next_timer();
                self.present_if_changed();
            },
            [&self] { return !self.ending(); });
        if (self.ending()) {
            continue;
        }
        if (self.events.empty()) {
            self.wait_for_events();
        }
        self.handle_queued_events();
    }
}

std::optional<Ending> Window::Impl::ending() const {
    if (platform->end_requested()) {
        return Ending{Ending::How::signalled, {}};
    }
    if (const std::optional<std::string> reason = platform->lost()) {
        return Ending{Ending::How::display_lost, *reason};
    }
    if (closed) {
        return Ending{Ending::How::closed, {}};
    }
    return std::nullopt;
}

bool Window::Impl::fire_next_timer() {
    const auto started = Clock::now();
    if (!timers.fire_next()) {
        return false;
    }
    if (timer_trace) {
        timer_trace(started, Clock::now());
    }
    return true;
}

void Window::Impl::handle_queued_events() {
    drop_piled_up_repeats(events);
    for (std::size_t taken = 0; taken < kEventsPerWake && !events.empty() && !closed; ++taken) {
        const DesktopEvent event = std::move(events.front());
        events.pop_front();
        handle(event);
    }
    present_if_changed();
}

void Window::Impl::handle(const DesktopEvent& event) {
    switch (event.kind) {
        case DesktopEvent::Kind::key:
            call_key_handler({event.keysym});
            break;
        case DesktopEvent::Kind::repaint:
            repaint_owed = true;
            break;
        case DesktopEvent::Kind::close:
            closed = true;
            break;
    }
}

void Window::Impl::wait_for_events() {
    platform->wait(events, timers.wait_ms(platform->next_repeat()));
}

void Window::Impl::present_if_changed() {
    if (canvas && shown && (repaint_owed || canvas->changed())) {
        present(repaint_owed);
    }
}

void Window::Impl::present(bool everything) {
    if (!canvas || !shown) {
        return;
    }
    const Platform::Frame frame = platform->frame();
    if (!frame.pixels) {
        // Painted once a frame can be had; the canvas keeps its record of changes till then.
        repaint_owed = repaint_owed || everything;
        return;
    }
    const Region damage = painter.paint_changes(*canvas, frame.pixels, everything || frame.fresh);
    platform->show_frame(damage);
    canvas->forget_changes();
    repaint_owed = false;
}

namespace testing {

// The seams reach the window's insides; nothing else outside window.cpp does.
struct WindowSeams {
    static Window::Impl& of(Window& window) { return *window.impl_; }
    static const Window::Impl& of(const Window& window) { return *window.impl_; }
};

std::size_t timers_armed(const Window& window) {
    return WindowSeams::of(window).timers.size();
}

std::optional<int> next_timer_delay_ms(const Window& window) {
    return WindowSeams::of(window).timers.next_delay_ms();
}

bool fire_next_timer(Window& window) {
    return WindowSeams::of(window).fire_next_timer();
}

void press_key(Window& window, const KeyEvent& event) {
    WindowSeams::of(window).call_key_handler(event);
}

void queue_key(Window& window, const std::string& keysym, bool repeat) {
    WindowSeams::of(window).events.push_back({DesktopEvent::Kind::key, keysym, repeat});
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
        dynamic_cast<const HeadlessPlatform*>(WindowSeams::of(window).platform.get());
    return headless ? headless->pixel_shown(x, y) : 0;
}

bool close_waiting(Window& window) {
    return WindowSeams::of(window).close_waiting();
}

void set_timer_trace(Window& window, TimerTrace trace) {
    WindowSeams::of(window).timer_trace = std::move(trace);
}

}  // namespace testing

}  // namespace toolkit
