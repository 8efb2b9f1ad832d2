#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "toolkit/canvas.hpp"
#include "toolkit/tone.hpp"

namespace toolkit {

namespace testing {
struct WindowSeams;
}

class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A key pressed, or repeated while held, named as X names its keysym on every system:
// - a letter by itself, upper case by Shift xor Caps Lock ("s", "S"); a key whose layout gives
//   no Latin letter by the letter at its place in the first Latin layout (a US one where the
//   system knows none);
// - a digit by itself, "F1" to "F12";
// - "space", "Up", "Down", "Left", "Right", "Return", "Escape", "Tab", "BackSpace", "Delete",
//   "Home", "End", "Prior" (Page Up), "Next" (Page Down), "Insert", "Caps_Lock", and "Shift_L",
//   "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Super_L", "Super_R".
// Other keys are named as X names them where the desktop speaks X's names (X11, Wayland), and
// not at all elsewhere.
struct KeyEvent {
    std::string keysym;
};

// Where a pointer is in its press: a finger, a pen or a mouse with its button held.
enum class PointerPhase { down, move, up, cancel };

// Toward which side of the screen a stroke went.
enum class Toward { up, down, left, right };

// A finger, a pen or a mouse with its button held, drawn about a cell's width on the screen
// toward one side, along the axis it moved along most. Sent while it is still moving: each
// further leg of that length in a new direction is another stroke.
struct StrokeEvent {
    Toward toward = Toward::right;
};

// A press and a lift without moving that far, at a point of the canvas, in its units. `reach`
// is, in those units, the least side a target for a finger should have (44 CSS pixels on a
// page): a tap near a small target still means it.
struct TapEvent {
    double x = 0.0;
    double y = 0.0;
    double reach = 0.0;
};

// A gamepad's buttons by their place on the standard layout: the face buttons by position
// (south is A on one maker's pads, Cross on another's), the d-pad by its arrows.
enum class PadButton {
    south,
    east,
    west,
    north,
    back,
    start,
    left_shoulder,
    right_shoulder,
    up,
    down,
    left,
    right,
};

// A gamepad arrived or left, a button of it went down or up, or its left stick moved. Each pad
// keeps its number from its arrival to its departure; several may be connected at once.
struct PadEvent {
    enum class Kind { arrived, gone, pressed, released, stick };
    Kind kind = Kind::arrived;
    int pad = 0;
    PadButton button = PadButton::south;
    // The left stick, where it is now: each axis from -1 to 1, right and down positive, as on
    // the screen.
    double x = 0.0;
    double y = 0.0;
    // Of a press: the other buttons of the pad first seen down in the same look at its state,
    // each as pad_bit(button), pressed before or after this one, no one knows. None where the
    // system told the order of the presses.
    unsigned together = 0;
    // Of the stick: it stood where it stands when the window came back into focus, so the way
    // it points is held over, not pushed anew.
    bool held_over = false;
};

constexpr unsigned pad_bit(PadButton button) {
    return 1u << static_cast<unsigned>(button);
}

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// Where a window opens: on the user's desktop, or only in memory, for tests and tools.
enum class Desktop { user, in_memory };

// Whose window it is, as the desktop is told.
struct Application {
    // Matches the window with the program's menu entry and icon (reverse DNS on Linux).
    std::string id;
    // The program's name where a desktop asks for one: a window class, a shared memory's.
    std::string name;
    // What the window shows before its first picture, as "#rrggbb".
    std::string background = "#000000";
};

// How the loop ended.
struct Ending {
    enum class How {
        closed,        // the person closed the window
        signalled,     // the system asked the program to end: a signal, the session ending
        display_lost,  // the display went away; `reason` says how
        hosted,        // a page's host runs the loop from here on, the program living on in it
    };
    How how = How::closed;
    std::string reason;
};

class Window;
// What a program shows in its window and how it answers: made once the window is open, kept
// as long as the window is.
using Start = std::function<std::shared_ptr<void>(Window&)>;

// The main window: a title, one canvas as its content, one-shot timers, key presses and the
// tone generator, all served by one single-threaded loop that sleeps until something is due.
class Window {
  public:
    using Clock = std::chrono::steady_clock;

    // Opens the window hidden, on the system's desktop (on Linux a Wayland compositor that
    // answers, else an X server; on Windows its own; in a browser the page) or only in memory.
    // Throws WindowError, with the reason, when no desktop can be had.
    explicit Window(Desktop desktop, const Application& application = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void set_title(const std::string& title);
    std::string title() const;
    // The picture the desktop shows for the window, in its task bar say.
    void set_icon(const Canvas& picture);

    // The window's size follows the canvas it is given, times the desktop's scale.
    Canvas& create_canvas(int width, int height, std::string_view background, int grid = 0);
    Canvas& canvas();
    // In the desktop's own units (logical pixels, where it scales its windows, as Wayland and a
    // browser do), the picture being drawn at the window's real pixels.
    Size size() const;

    void after(int ms, std::function<void()> callback);
    void on_key(std::function<void(const KeyEvent&)> handler);
    void on_stroke(std::function<void(const StrokeEvent&)> handler);
    void on_tap(std::function<void(const TapEvent&)> handler);
    // Gamepads, while the window has the focus: what a pad sends while another window has it
    // is dropped, as a key press would not reach this one.
    void on_pad(std::function<void(const PadEvent&)> handler);
    // Shakes every connected pad that can, its light and heavy motors each at a strength from 0
    // to 1, for `ms`; never past that, nor once the window loses the focus or closes.
    void rumble(double light, double heavy, int ms);
    // Whether texts are drawn in a font; without any, each character shows as a box.
    static bool fonts_available();
    // Empty, or why the window may lack its frame (its title bar and borders), for the program
    // to report in its own words.
    std::string frame_notice() const;
    // Empty, or why no gamepad can be heard on this system, the keys and touch playing on.
    std::string pads_notice() const;
    Tone& tone();

    // Shows the window and serves timers and events until the window is closed, the system
    // asks the program to end, or the display goes away. Between steps it sleeps in the
    // desktop's own wait, the program's only sleep. Throws std::logic_error where the host
    // owns the loop and nothing may wait: there, serve() hands the window over.
    Ending run();

    // What one step of the loop left: how the loop ended, or how long until it next needs a
    // step (never, when negative) unless an event comes first.
    struct Turn {
        std::optional<Ending> ended;
        int wait_ms = -1;
    };
    // One step of the loop, for a host that owns the loop and calls back (a browser page):
    // shows the window once nothing holds it, runs the timers that are due and handles the
    // events that came, and tells when it next needs to run. While tones hold the game it
    // does neither, and only a close, a signal or a lost display end the hold, at once.
    Turn step();

  private:
    // Its test seams are in toolkit/testing.hpp.
    friend struct testing::WindowSeams;
    friend Ending serve(const Application& application, const Start& start);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The program's window: opens it on the user's desktop, starts what it shows, and serves it.
// Where the program may wait (every desktop), this is the loop, and returns how it ended.
// Where the host owns the loop (a browser page, whose main thread may never sleep), it hands
// the window and the program over to the host's timers and events and returns at once, with
// How::hosted. Throws WindowError, with the reason, when no window can be had.
Ending serve(const Application& application, const Start& start);

}  // namespace toolkit
