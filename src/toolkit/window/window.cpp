#include "toolkit/window.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

#include "toolkit/paint/fit.hpp"
#include "toolkit/paint/paint.hpp"
#include "toolkit/paint/pixels.hpp"
#include "toolkit/sound/sound_output.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/window/gestures.hpp"
#include "toolkit/window/headless/headless_platform.hpp"
#include "toolkit/window/platform.hpp"
#include "toolkit/window/timer_queue.hpp"

namespace toolkit {

namespace {

// Events taken per wake-up before timers get their turn again, so a flood of keys cannot
// starve the tick.
constexpr std::size_t kEventsPerWake = 256;

// Of each run of events of one `kind` and one key that `piles` marks, unbroken by another
// event of that key, only the last is kept; every other event keeps its place.
template <typename Key, typename KeyOf, typename Piles>
void keep_the_last_of_each_run(std::deque<DesktopEvent>& events, DesktopEvent::Kind kind,
                               KeyOf key_of, Piles piles) {
    std::map<Key, bool> later_piles;
    for (auto event = events.end(); event != events.begin();) {
        --event;
        if (event->kind != kind) {
            continue;
        }
        const auto later = later_piles.find(key_of(*event));
        if (piles(*event) && later != later_piles.end() && later->second) {
            event = events.erase(event);
            continue;
        }
        later_piles[key_of(*event)] = piles(*event);
    }
}

// Repeats of a held key that fell due while the loop was held (a tone, a long tick) wait
// behind one another; handed over one after another they would act as a burst of presses.
// So of each run of repeats of one key, unbroken by a press of that key, only the last is
// kept: the key goes on repeating at its rhythm from there. Presses are all kept, in order.
void drop_piled_up_repeats(std::deque<DesktopEvent>& events) {
    keep_the_last_of_each_run<std::string>(
        events, DesktopEvent::Kind::key, [](const DesktopEvent& e) { return e.keysym; },
        [](const DesktopEvent& e) { return e.repeat; });
}

// A pointer's moves that waited out a hold are merged the same way, into the last place it
// reached between its press and its lift: the game goes on from where the finger is.
void merge_piled_up_moves(std::deque<DesktopEvent>& events) {
    keep_the_last_of_each_run<int>(
        events, DesktopEvent::Kind::pointer, [](const DesktopEvent& e) { return e.pointer; },
        [](const DesktopEvent& e) { return e.phase == PointerPhase::move; });
}

// What a finger needs of a target, and the longest a stroke's leg may be, in CSS pixels,
// which desktops' units are near.
constexpr double kFingerSide = 44.0;
constexpr double kLongestLeg = 40.0;
// Shorter than this, a tap's own wobble would stroke.
constexpr double kShortestLeg = 8.0;

std::unique_ptr<Platform> open_platform(Desktop desktop, const Application& application) {
    if (desktop == Desktop::in_memory) {
        return open_headless_platform();
    }
    return open_desktop_platform(application);
}

int whole_ms_until(Window::Clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Window::Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 24LL * 3600 * 1000));
}

}  // namespace

struct Window::Impl {
    // The platform comes first, before the tone starts its thread: opening a desktop may set
    // the environment and how signals are handled, which only the one thread may do.
    Impl(Desktop desktop, const Application& application)
        : platform(open_platform(desktop, application)), tone(std::make_unique<Tone>()) {
        prepare_memory_for_frames();
    }

    void call_key_handler(const KeyEvent& event) const {
        if (key_handler) {
            key_handler(event);
        }
    }
    void handle_pointer(const DesktopEvent& event);
    std::optional<Fit> fit_shown() const;

    bool held() const { return tone->holding().has_value(); }
    bool fire_next_timer();
    void run_due_timers();
    bool close_waiting() const;
    void cut_hold_for_an_ending();
    std::optional<Ending> ending() const;
    void handle_queued_events();
    void handle(const DesktopEvent& event);
    int wait_ms() const;
    void show_once();
    void present_if_changed();
    void present(bool everything);

    std::unique_ptr<Platform> platform;
    std::unique_ptr<Tone> tone;
    std::unique_ptr<Canvas> canvas;
    Painter painter;
    TimerQueue timers;
    std::deque<DesktopEvent> events;
    std::function<void(const KeyEvent&)> key_handler;
    std::function<void(const StrokeEvent&)> stroke_handler;
    std::function<void(const TapEvent&)> tap_handler;
    Gestures gestures;
    // The frame last shown, in pixels: where the picture lies under a pointer.
    Size frame_size;
    testing::TimerTrace timer_trace;
    std::string title;
    bool closed = false;
    bool shown = false;
    // A repaint of everything was asked for and not yet done.
    bool repaint_owed = false;
    // Tones held the loop since events were last handled.
    bool waited_out_a_hold = false;
};

Window::Window(Desktop desktop, const Application& application)
    : impl_(std::make_unique<Impl>(desktop, application)) {}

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
    impl_->canvas->measure_texts_with(
        [this](const Item& item) { return impl_->painter.box_painted(item.id); });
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

// A timer armed while tones hold the game counts from their end: the callback that played
// them ends, for the game, when they do.
void Window::after(int ms, std::function<void()> callback) {
    impl_->timers.add(ms, std::move(callback), impl_->tone->holding());
}

void Window::on_key(std::function<void(const KeyEvent&)> handler) {
    impl_->key_handler = std::move(handler);
}

void Window::on_stroke(std::function<void(const StrokeEvent&)> handler) {
    impl_->stroke_handler = std::move(handler);
}

void Window::on_tap(std::function<void(const TapEvent&)> handler) {
    impl_->tap_handler = std::move(handler);
}

std::string Window::decoration_notice() const {
    return impl_->platform->decoration_notice();
}

bool Window::fonts_available() {
    return toolkit::fonts_available();
}

Tone& Window::tone() {
    return *impl_->tone;
}

struct Hosted {
    // Made in this order, and gone in the other: the program before its window.
    std::unique_ptr<Window> window;
    std::shared_ptr<void> program;
};

void Platform::host(Hosted&) {
    throw std::logic_error("this platform runs its own loop");
}

int step_hosted(Hosted& hosted) {
    const Window::Turn turn = hosted.window->step();
    if (!turn.ended) {
        return turn.wait_ms;
    }
    delete &hosted;
    return -2;
}

Ending serve(const Application& application, const Start& start) {
    auto hosted = std::make_unique<Hosted>();
    hosted->window = std::make_unique<Window>(Desktop::user, application);
    hosted->program = start(*hosted->window);
    Platform& platform = *hosted->window->impl_->platform;
    if (platform.can_wait()) {
        return hosted->window->run();
    }
    // The host owns it from here, until its last step.
    platform.host(*hosted.release());
    return {Ending::How::hosted, {}};
}

Ending Window::run() {
    if (!impl_->platform->can_wait()) {
        throw std::logic_error("the host owns this window's loop: serve() hands it over");
    }
    impl_->closed = false;
    while (true) {
        const Turn turn = step();
        if (turn.ended) {
            return *turn.ended;
        }
        impl_->platform->wait(turn.wait_ms);
    }
}

Window::Turn Window::step() {
    Impl& self = *impl_;
    self.platform->take_events(self.events);
    self.cut_hold_for_an_ending();
    if (const std::optional<Ending> end = self.ending()) {
        return {end, -1};
    }
    self.waited_out_a_hold = self.waited_out_a_hold || self.held();
    if (!self.held()) {
        self.show_once();
        self.present_if_changed();
        self.run_due_timers();
    }
    if (!self.held() && !self.ending()) {
        self.handle_queued_events();
    }
    if (const std::optional<Ending> end = self.ending()) {
        self.tone->cut_short();
        return {end, -1};
    }
    return {std::nullopt, self.wait_ms()};
}

bool Window::Impl::close_waiting() const {
    return std::any_of(events.begin(), events.end(), [](const DesktopEvent& event) {
        return event.kind == DesktopEvent::Kind::close;
    });
}

// Closing the window or a request to end never waits for a cue; the close itself is handled
// in its turn behind the events before it.
void Window::Impl::cut_hold_for_an_ending() {
    if (held() && (close_waiting() || platform->end_requested() || platform->lost())) {
        tone->cut_short();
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

// The window is shown once the first picture is ready: after the first tick, and after any
// cue it played.
void Window::Impl::show_once() {
    if (shown) {
        return;
    }
    platform->show();
    shown = true;
    present(true);
}

// A callback that starts tones ends the round: what is due after it waits for them, and so
// does the picture it left.
void Window::Impl::run_due_timers() {
    timers.run_due(
        [this] {
            fire_next_timer();
            if (!held()) {
                present_if_changed();
            }
        },
        [this] { return !ending() && !held(); });
}

bool Window::Impl::fire_next_timer() {
    const auto started = Clock::now();
    if (!timers.fire_next()) {
        return false;
    }
    if (timer_trace) {
        timer_trace(started, tone->holding().value_or(Clock::now()));
    }
    return true;
}

void Window::Impl::handle_queued_events() {
    drop_piled_up_repeats(events);
    if (waited_out_a_hold) {
        merge_piled_up_moves(events);
        waited_out_a_hold = false;
    }
    for (std::size_t taken = 0; taken < kEventsPerWake && !events.empty() && !closed && !held();
         ++taken) {
        const DesktopEvent event = std::move(events.front());
        events.pop_front();
        handle(event);
    }
    if (!held()) {
        present_if_changed();
    }
}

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

// Until the tones end, or the next timer; at once while events are left of a flood.
int Window::Impl::wait_ms() const {
    if (const std::optional<Clock::time_point> hold = tone->holding()) {
        return whole_ms_until(*hold);
    }
    if (!events.empty()) {
        return 0;
    }
    return timers.wait_ms();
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
    frame_size = {frame.pixels.width, frame.pixels.height};
    const Region& damage = painter.paint_changes(*canvas, frame.pixels, everything || frame.fresh);
    // Items drawn anew just as they were change nothing on screen, and nothing is sent.
    if (!damage.empty()) {
        platform->show_frame(damage);
    }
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

std::optional<Window::Clock::time_point> next_timer_due(const Window& window) {
    return WindowSeams::of(window).timers.next_due();
}

bool fire_next_timer(Window& window) {
    auto& self = WindowSeams::of(window);
    end_hold(*self.tone);
    return self.fire_next_timer();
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
        dynamic_cast<const HeadlessPlatform*>(WindowSeams::of(window).platform.get());
    return headless ? headless->pixel_shown(x, y) : 0;
}

std::vector<std::uint32_t> paint_picture(const Canvas& canvas, int width, int height) {
    PixelBuffer buffer;
    if (width <= 0 || height <= 0 || !buffer.remake(width, height)) {
        return {};
    }
    Painter painter;
    painter.paint(canvas, buffer.pixels());
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture[static_cast<std::size_t>(y) * width + x] = buffer.rgb_at(x, y);
        }
    }
    return picture;
}

void set_timer_trace(Window& window, TimerTrace trace) {
    WindowSeams::of(window).timer_trace = std::move(trace);
}

void sound_through(Window& window, std::unique_ptr<SoundOutput> output) {
    WindowSeams::of(window).tone = tone_on(std::move(output));
}

}  // namespace testing

}  // namespace toolkit
