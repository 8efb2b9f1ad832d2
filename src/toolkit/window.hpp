#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/cairo_handles.hpp"
#include "toolkit/canvas.hpp"
#include "toolkit/paint.hpp"
#include "toolkit/sdl_handles.hpp"
#include "toolkit/tone.hpp"
#include "toolkit/x11_present.hpp"

namespace toolkit {

class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct KeyEvent {
    std::string keysym;
};

// The main window: a title, one canvas as its content, one-shot timers, key presses and the
// tone generator, all served by one single-threaded loop that sleeps until something is due.
class Window {
  public:
    using Clock = std::chrono::steady_clock;

    // Throws WindowError when no window can be opened on a real display. The application id
    // names the window to the desktop, so it can match it with its menu entry and icon.
    explicit Window(const std::string& application_id = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void set_title(const std::string& title);
    std::string title() const;

    // The window's size follows the canvas it is given.
    Canvas& create_canvas(int width, int height, std::string_view background);
    Canvas& canvas();

    void after(int ms, std::function<void()> callback);
    void on_key(std::function<void(const KeyEvent&)> handler) { key_handler_ = std::move(handler); }
    Tone& tone() { return *tone_; }

    // Shows the window and serves timers and events until the window is closed.
    void run();

    // Told when each timer callback starts and ends, for measuring the loop from outside.
    using TimerTrace = std::function<void(Clock::time_point started, Clock::time_point ended)>;
    void set_timer_trace(TimerTrace trace) { timer_trace_ = std::move(trace); }

    // For driving the window without waiting on its clock.
    std::size_t timers_armed() const { return timers_.size(); }
    std::optional<int> next_timer_delay_ms() const;
    bool fire_next_timer();
    void deliver_key(const KeyEvent& event);

    // A close request that is waiting in the event queue, seen without taking it.
    bool close_requested();

  private:
    struct Timer {
        Clock::time_point due;
        std::uint64_t order;
        int delay_ms;
        std::function<void()> callback;
    };

    std::size_t earliest_timer() const;
    void run_due_timers();
    int wait_budget_ms() const;
    void handle_events(int timeout_ms);
    void handle_event(const SDL_Event& event);
    void handle_window_event(const SDL_WindowEvent& event);
    void present_if_dirty();
    void present(bool everything);
    bool present_on_x11(bool everything);
    void update_window(const cairo_region_t* damage);
    bool bind_window_surface(SDL_Surface* surface);

    SdlSubsystem video_;
    SdlWindowPtr window_;
    std::unique_ptr<X11Presenter> x11_;
    std::unique_ptr<Tone> tone_;
    std::unique_ptr<Canvas> canvas_;
    Painter painter_;
    std::vector<Timer> timers_;
    std::uint64_t timer_order_ = 0;
    std::function<void(const KeyEvent&)> key_handler_;
    TimerTrace timer_trace_;
    bool quit_ = false;
    bool shown_ = false;

    // The cairo view of the window's own pixels, rebuilt when SDL hands out a new surface.
    SDL_Surface* bound_surface_ = nullptr;
    CairoSurfacePtr window_pixels_;
    CairoPtr window_cr_;
};

}  // namespace toolkit
