#pragma once

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/window.hpp"

namespace toolkit {

// What a desktop tells the window.
struct DesktopEvent {
    enum class Kind {
        key,      // a press, or a repeat of a held key; `keysym` names it
        repaint,  // the picture shown was lost or the window changed size: paint all of it
        close,    // the person asked for the window to close
    };
    Kind kind = Kind::repaint;
    std::string keysym;
    // A key held down, repeated by the keyboard rather than pressed again.
    bool repeat = false;
};

// A picture for the desktop's task bars: premultiplied ARGB words, row by row.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// A display server that accepts the connection and never answers is given this long at start.
constexpr std::chrono::milliseconds kConnectBound{3000};

// One way of reaching a desktop: a window there, its events, and its pixels on screen. The
// window picks one when it opens and never knows which runs.
class Platform {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~Platform() = default;

    virtual void set_title(const std::string& title) = 0;
    virtual void set_icon(const IconPixels& icon) = 0;
    // The content's size at the desktop's own scale, and the smallest it may be made.
    virtual void set_content_size(Size size, Size minimum) = 0;
    // In the desktop's units: pixels on X11, logical pixels on Wayland.
    virtual Size size() const = 0;
    virtual void show() = 0;

    // The descriptor to sleep on, -1 when events come only through the test seams.
    virtual int descriptor() const = 0;
    // Sends what was asked of the desktop before the loop sleeps.
    virtual void flush() = 0;
    // Events already read from the descriptor, which no longer shows them: the loop takes
    // them without sleeping.
    virtual bool events_waiting() const = 0;
    // When a held key repeats next, where the platform repeats keys itself.
    virtual std::optional<Clock::time_point> next_repeat() const { return std::nullopt; }
    // Takes the events that have arrived or fallen due, without waiting; reads the
    // descriptor when `readable`.
    virtual void take_events(std::deque<DesktopEvent>& into, bool readable) = 0;
    // Set once the connection to the desktop is gone, with the reason.
    virtual std::optional<std::string> lost() const = 0;
    // What the library that decorates the window said of its trouble, if anything: on
    // Wayland, libdecor finding no plugin to draw title bars with.
    virtual std::string decoration_notice() const { return {}; }

    // The frame to paint into, at the size in pixels the window shows. `fresh` tells that it
    // holds nothing of what was shown before, so all of it has to be painted; `cr` is null
    // when no frame can be had now (the window not yet placed, every buffer still on screen).
    struct Frame {
        cairo_t* cr = nullptr;
        int width = 0;
        int height = 0;
        bool fresh = false;
    };
    virtual Frame frame() = 0;
    // Puts the parts of the frame in `changed`, all within it, on screen.
    virtual void show_frame(const cairo_region_t* changed) = 0;
};

// The largest frame worth keeping for a desktop whose screens are at most `screen` pixels: a
// window made larger than any screen shows no more of itself.
Size frame_size_within(Size wanted, Size screen);

// The X11 one throws WindowError, with the reason, when the X server cannot be reached; the
// Wayland one answers null and says why not, so that X11 can be tried next.
std::unique_ptr<Platform> open_wayland_platform(const std::string& application_id,
                                                std::string& why_not);
std::unique_ptr<Platform> open_x11_platform(const std::string& application_id);

// Wayland when WAYLAND_DISPLAY is set and its compositor answers, else X11 through DISPLAY.
std::unique_ptr<Platform> open_desktop_platform(const std::string& application_id);

}  // namespace toolkit
