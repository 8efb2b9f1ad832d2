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

struct KeyEvent {
    std::string keysym;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// Where a window opens: on the user's desktop, or only in memory, for tests and tools.
enum class Desktop { user, in_memory };

// How the loop ended.
struct Ending {
    enum class How {
        closed,        // the person closed the window
        signalled,     // SIGTERM or SIGINT asked the program to end
        display_lost,  // the display went away; `reason` says how
    };
    How how = How::closed;
    std::string reason;
};

// The main window: a title, one canvas as its content, one-shot timers, key presses and the
// tone generator, all served by one single-threaded loop that sleeps until something is due.
class Window {
  public:
    using Clock = std::chrono::steady_clock;

    // Opens the window hidden: on a Wayland compositor when WAYLAND_DISPLAY names one that
    // answers, else on the X server DISPLAY names. Throws WindowError, with the reason, when
    // neither can be had. The application id names the window to the desktop, so it can
    // match it with its menu entry and icon.
    explicit Window(Desktop desktop, const std::string& application_id = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void set_title(const std::string& title);
    std::string title() const;
    // The picture the desktop shows for the window, in its task bar say.
    void set_icon(const Canvas& picture);

    // The window's size follows the canvas it is given, times the desktop's scale (X11's
    // Xft.dpi; a Wayland compositor scales the window itself).
    Canvas& create_canvas(int width, int height, std::string_view background, int grid = 0);
    Canvas& canvas();
    // In the desktop's units: pixels on X11, logical pixels on Wayland, where the picture is
    // drawn at this size times the scale.
    Size size() const;

    void after(int ms, std::function<void()> callback);
    void on_key(std::function<void(const KeyEvent&)> handler);
    // Whether texts are drawn in a font; without any, each character shows as a box.
    static bool fonts_available();
    // Empty, or what the library that decorates the window said of its trouble (on Wayland,
    // libdecor without a plugin to draw title bars), for the game to report in its own words.
    std::string decoration_notice() const;
    Tone& tone();

    // Shows the window and serves timers and events until the window is closed, the program
    // is asked to end by a signal, or the display goes away.
    Ending run();

  private:
    // Its test seams are in toolkit/testing.hpp.
    friend struct testing::WindowSeams;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace toolkit
