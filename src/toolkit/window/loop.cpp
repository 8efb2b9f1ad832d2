// The window's loop: a step runs what is due and what came, and tells how long until it is
// next needed; on a desktop run() sleeps between steps in the platform's wait, and where a
// host owns the loop (a page) serve() hands it the program, whose steps the host then calls.
#include <algorithm>
#include <stdexcept>

#include "toolkit/clock/ms_until.hpp"
#include "toolkit/window/event_merging.hpp"
#include "toolkit/window/window_impl.hpp"

namespace toolkit {

namespace {

// Events taken per wake-up before timers get their turn again, so a flood of keys cannot
// starve the tick.
constexpr std::size_t kEventsPerWake = 256;

}  // namespace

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
    for (DesktopEvent& left : self.events) {
        left.before_timers = true;
    }
    // What a pad did since its last read came before what woke the loop now, which follows.
    const bool timers_due = self.timers.due();
    if (self.pad_reader.due(*self.pads, self.held_by_tones(), timers_due || !self.events.empty())) {
        self.read_pads();
    }
    self.platform->take_events(self.events);
    self.cut_hold_for_an_ending();
    if (const std::optional<Ending> end = self.ending()) {
        self.pads->stop_rumble();
        return {end, -1};
    }
    self.stop_rumble_unless_focused();
    self.waited_out_a_hold = self.waited_out_a_hold || self.held_by_tones();
    // A wake-up that brought nothing for the window, such as the compositor letting go of a
    // buffer, is only that.
    if (!self.held_by_tones() && (timers_due || !self.events.empty() || self.owes_a_picture())) {
        self.show_once();
        self.present_if_changed();
        // What came before a tick fell due counts in that tick, a pad's presses, which are only
        // heard when read, as much as a key's; what woke the loop comes after it.
        self.handle_queued_events(true);
        if (!self.held_by_tones() && !self.ending()) {
            self.run_due_timers();
        }
        if (!self.held_by_tones() && !self.ending()) {
            self.handle_queued_events(false);
        }
    }
    if (const std::optional<Ending> end = self.ending()) {
        self.tone->cut_short();
        self.pads->stop_rumble();
        return {end, -1};
    }
    return {std::nullopt, self.wait_ms()};
}

bool Window::Impl::owes_a_picture() const {
    return !shown || repaint_owed || (canvas && canvas->changed());
}

bool Window::Impl::close_waiting() const {
    return std::any_of(events.begin(), events.end(), [](const DesktopEvent& event) {
        return event.kind == DesktopEvent::Kind::close;
    });
}

// Closing the window or a request to end never waits for a cue; the close itself is handled
// in its turn behind the events before it.
void Window::Impl::cut_hold_for_an_ending() {
    if (held_by_tones() && (close_waiting() || platform->end_requested() || platform->lost())) {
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
            timers.fire_next();
            if (!held_by_tones()) {
                present_if_changed();
            }
        },
        [this] { return !ending() && !held_by_tones(); });
}

void Window::Impl::handle_queued_events(bool before_timers_only) {
    drop_piled_up_repeats(events);
    if (waited_out_a_hold) {
        merge_piled_up_moves(events);
        waited_out_a_hold = false;
    }
    for (std::size_t taken = 0;
         taken < kEventsPerWake && !events.empty() && !closed && !held_by_tones() &&
         (!before_timers_only || events.front().before_timers);
         ++taken) {
        const DesktopEvent event = std::move(events.front());
        events.pop_front();
        handle(event);
    }
    if (!held_by_tones()) {
        present_if_changed();
    }
}

// Until the tones end, or the next timer or look at the pads; at once while events are left of
// a flood.
int Window::Impl::wait_ms() const {
    if (const std::optional<Clock::time_point> hold = tone->holding()) {
        return pad_reader.wait_ms(*pads, true, ms_until(*hold));
    }
    if (!events.empty()) {
        return 0;
    }
    return pad_reader.wait_ms(*pads, false, timers.wait_ms());
}

}  // namespace toolkit
