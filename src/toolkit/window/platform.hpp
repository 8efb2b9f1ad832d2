#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/drivers/driver_table.hpp"
#include "toolkit/frames/pixels.hpp"
#include "toolkit/window.hpp"

namespace toolkit {

// What a desktop tells the window, and what its gamepads did, in the order it came.
struct DesktopEvent {
    enum class Kind {
        key,      // a press, or a repeat of a held key; `keysym` names it
        pointer,  // a finger, pen or held mouse button went down, moved, lifted or was taken
        repaint,  // the picture shown was lost or the window changed size: paint all of it
        close,    // the person asked for the window to close
        pad,      // a gamepad's doing, in `pad`, read by the window from its pads
        devices,  // the system's devices changed: a pad may have come
    };
    Kind kind = Kind::repaint;
    std::string keysym;
    // A key held down, repeated by the keyboard rather than pressed again.
    bool repeat = false;
    // A pointer's: which one (fingers down together differ), and where, in the desktop's units.
    PointerPhase phase = PointerPhase::down;
    int pointer = 0;
    double x = 0.0;
    double y = 0.0;
    PadEvent pad{};
    // It came before the timers that fall due at the loop's step that takes it, and is handled
    // before them: what an earlier step left, and what a pad did since it was last read. What
    // woke the loop came as they fell due, and is handled after them.
    bool before_timers = false;

    static DesktopEvent of_pad(const PadEvent& pad) {
        DesktopEvent event{Kind::pad, {}};
        event.pad = pad;
        event.before_timers = true;
        return event;
    }

    static DesktopEvent of_pointer(PointerPhase phase, int pointer, double x, double y) {
        DesktopEvent event{Kind::pointer, {}};
        event.phase = phase;
        event.pointer = pointer;
        event.x = x;
        event.y = y;
        return event;
    }
};

// The one way into the core for what a desktop sends: every platform, and every part of one,
// hands its input over through these, in the order it came.
class Input {
  public:
    void key(std::string keysym, bool repeat);
    void pointer(PointerPhase phase, int pointer, double x, double y);
    void close();
    void repaint();
    void devices_changed();

    bool waiting() const { return !arrived_.empty(); }
    // Moves what came, in order, to the end of `into`.
    void hand_over(std::deque<DesktopEvent>& into);

  private:
    std::deque<DesktopEvent> arrived_;
};

// A program and its window, handed over to a host that owns the loop.
struct Hosted;

// A display server that accepts the connection and never answers is given this long at start.
constexpr std::chrono::milliseconds kConnectBound{3000};

// One way of reaching a desktop: a window there, its events, and its pixels on screen. The
// window picks one when it opens and never knows which runs.
class Platform {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~Platform() = default;

    virtual void set_title(const std::string& title) = 0;
    // A picture for the desktop's task bars.
    virtual void set_icon(const Pixels& icon) = 0;
    // The content's size at the desktop's own scale, and the smallest it may be made.
    virtual void set_content_size(Size size, Size minimum) = 0;
    // In the desktop's units: pixels on X11, logical pixels on Wayland.
    virtual Size size() const = 0;
    virtual void show() = 0;

    // False where the host owns the loop and nothing may sleep (a page): it is handed the
    // program instead, and calls its steps from its own timers and events.
    virtual bool can_wait() const { return true; }
    virtual void host(Hosted& hosted);

    // Sends what was asked of the desktop, then sleeps until an event comes (a key the
    // platform repeats itself falling due among them), the program is asked to end, or
    // `timeout_ms` passes (never, when negative). Does not sleep while events wait.
    virtual void wait(int timeout_ms) = 0;
    // Hands over, in order, the events that have arrived or fallen due, without sleeping.
    void take_events(std::deque<DesktopEvent>& into) {
        read_events();
        input_.hand_over(into);
    }
    // Set once the program was asked to end: a signal, the session ending.
    virtual bool end_requested() const = 0;
    // Set once the connection to the desktop is gone, with the reason.
    virtual std::optional<std::string> lost() const = 0;
    // Whether key presses reach the window: it is the one the person is using.
    virtual bool focused() const { return true; }
    // Why the window may lack its frame, if it may: on Wayland, libdecor finding no plugin to
    // draw title bars with.
    virtual std::string frame_notice() const { return {}; }

    // The pixels to paint into, at the size the window shows; none while no frame can be had
    // (the window not yet placed, every buffer still on screen).
    virtual Frame frame() = 0;
    // Puts the parts of the frame in `changed`, all within it, on screen.
    virtual void show_frame(const Region& changed) = 0;

  protected:
    // Reads what the desktop sent meanwhile into input(), without sleeping.
    virtual void read_events() {}
    // Where a platform hands over each event as it comes.
    Input& input() { return input_; }
    bool events_arrived() const { return input_.waiting(); }

  private:
    Input input_;
};

// One step of a hosted program, for its host to call: how long until it next needs one (-1
// when only an event can bring it), or -2 once it has ended, the program and its window gone.
int step_hosted(Hosted& hosted);

// The largest frame worth keeping for a desktop whose screens are at most `screen` pixels: a
// window made larger than any screen shows no more of itself.
Size frame_size_within(Size wanted, Size screen);

// A frame in `buffer`, kept at `size`: fresh when it had to be made anew, empty when it cannot
// be had.
Frame frame_in(PixelBuffer& buffer, Size size);

using DesktopDriver = Driver<Platform, const Application&>;

// The system's desktops, in the order it prefers them.
std::span<const DesktopDriver> desktop_drivers();

// The first desktop that opens, or a window only in memory, for tests and tools. Throws
// WindowError, with each desktop passed over and why, where none opens.
std::unique_ptr<Platform> open_platform(Desktop desktop, const Application& application);

}  // namespace toolkit
