#pragma once

// The window's insides: what its parts (window.cpp, loop.cpp, events.cpp) share, and what the
// test seams reach.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/pads/pad_reader.hpp"
#include "toolkit/pads/pads.hpp"
#include "toolkit/paint/fit.hpp"
#include "toolkit/paint/paint.hpp"
#include "toolkit/window.hpp"
#include "toolkit/window/gestures.hpp"
#include "toolkit/window/platform.hpp"
#include "toolkit/window/timer_queue.hpp"

namespace toolkit {

struct Window::Impl {
    Impl(Desktop desktop, const Application& application);

    void call_key_handler(const KeyEvent& event) const {
        if (key_handler) {
            key_handler(event);
        }
    }
    void handle_pointer(const DesktopEvent& event);
    std::optional<Fit> fit_shown() const;

    bool held_by_tones() const { return tone->holding().has_value(); }
    void run_due_timers();
    bool close_waiting() const;
    // The first picture, or one the desktop lost or the canvas changed since.
    bool owes_a_picture() const;
    void cut_hold_for_an_ending();
    std::optional<Ending> ending() const;
    // The events queued, in order; only those that came before the timers now due, if asked.
    void handle_queued_events(bool before_timers_only);
    void handle(const DesktopEvent& event);
    int wait_ms() const;
    void show_once();
    void present_if_changed();
    void present(bool everything);
    void read_pads();
    void stop_rumble_unless_focused();

    std::unique_ptr<Platform> platform;
    std::unique_ptr<Tone> tone;
    // Why the system's pads could not be reached, where they could not; set before `pads`.
    std::string pads_problem;
    std::unique_ptr<Pads> pads;
    PadReader pad_reader;
    std::unique_ptr<Canvas> canvas;
    Painter painter;
    TimerQueue timers;
    std::deque<DesktopEvent> events;
    std::function<void(const KeyEvent&)> key_handler;
    std::function<void(const StrokeEvent&)> stroke_handler;
    std::function<void(const TapEvent&)> tap_handler;
    std::function<void(const PadEvent&)> pad_handler;
    Gestures gestures;
    // The frame last shown, in pixels: where the picture lies under a pointer.
    Size frame_size;
    std::string title;
    bool closed = false;
    bool shown = false;
    // A repaint of everything was asked for and not yet done.
    bool repaint_owed = false;
    // Tones held the loop since events were last handled.
    bool waited_out_a_hold = false;
};

}  // namespace toolkit
