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

// The main window: a title, one canvas as its content, one-shot timers, key presses and the
// tone generator, all served by one single-threaded loop that sleeps until something is due.
class Window {
  public:
    using Clock = std::chrono::steady_clock;

    // Opens the window hidden. Throws WindowError when no window can be opened on a real
    // display. The application id names the window to the desktop, so it can match it with
    // its menu entry and icon.
    explicit Window(const std::string& application_id = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void set_title(const std::string& title);
    std::string title() const;
    // The picture the desktop shows for the window, in its task bar say.
    void set_icon(const Canvas& picture);

    // The window's size follows the canvas it is given, times the desktop's scale.
    Canvas& create_canvas(int width, int height, std::string_view background);
    Canvas& canvas();
    Size size() const;

    void after(int ms, std::function<void()> callback);
    void on_key(std::function<void(const KeyEvent&)> handler);
    // Told why, when the connection to the display is lost; the program then ends with
    // status 1, as nothing can be shown any more.
    void on_display_lost(std::function<void(const std::string& reason)> handler);
    Tone& tone();

    // Shows the window and serves timers and events until the window is closed.
    void run();

    // Told when each timer callback starts and ends, for measuring the loop from outside.
    using TimerTrace = std::function<void(Clock::time_point started, Clock::time_point ended)>;
    void set_timer_trace(TimerTrace trace);

    // Test seams: driving the window without waiting on its clock, and looking at what it
    // showed.
    std::size_t timers_armed() const;
    std::optional<int> next_timer_delay_ms() const;
    bool fire_next_timer();
    void deliver_key(const KeyEvent& event);
    // The colour, as 0xRRGGBB, last put on screen at a pixel of the window.
    std::uint32_t pixel_shown(int x, int y) const;

    // A close request that is waiting in the event queue, seen without taking it.
    bool close_requested();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace toolkit
