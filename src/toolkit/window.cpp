#include "toolkit/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "toolkit/cairo_handles.hpp"
#include "toolkit/desktop_scale.hpp"
#include "toolkit/display_link.hpp"
#include "toolkit/keysym.hpp"
#include "toolkit/paint.hpp"
#include "toolkit/presenter.hpp"
#include "toolkit/sdl_handles.hpp"
#include "toolkit/sdl_library.hpp"

namespace toolkit {

namespace {

// Events taken per wake-up before timers get their turn again, so a flood of keys cannot
// starve the tick.
constexpr int kEventsPerWake = 256;

// The loop sleeps in whole milliseconds; a timer this close to its deadline runs now rather
// than after one more sleep, so ticks keep time to within half a millisecond either way.
constexpr auto kEarlyGrace = std::chrono::microseconds(500);

// Frames are large and change size with the window. glibc would otherwise raise its mmap
// threshold after freeing one and keep the next ones in its heap, holding on to the memory of
// every size a storm of resizes went through.
void keep_frames_out_of_the_heap() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

SdlWindowPtr open_hidden_window() {
    // The real size comes with the canvas, before the window is first shown.
    SdlWindowPtr window(
        SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        throw WindowError(SDL_GetError());
    }
    return window;
}

}  // namespace

struct Window::Impl {
    struct Timer {
        Clock::time_point due;
        std::uint64_t order;
        int delay_ms;
        std::function<void()> callback;
    };

    explicit Impl(const std::string& application_id)
        : sdl(application_id),
          window(open_hidden_window()),
          presenter(open_presenter(window.get())) {
        SDL_StopTextInput();
        keep_frames_out_of_the_heap();
        watch_x11_connection([this](const std::string& reason) { tell_display_lost(reason); });
    }

    void deliver_key(const KeyEvent& event) const {
        if (key_handler) {
            key_handler(event);
        }
    }

    void tell_display_lost(const std::string& reason) const {
        if (display_lost) {
            display_lost(reason);
        }
    }

    std::size_t earliest_timer() const;
    bool fire_next_timer();
    void run_due_timers();
    int wait_budget_ms() const;
    void handle_events(int timeout_ms);
    void handle_event(const SDL_Event& event);
    void handle_window_event(const SDL_WindowEvent& event);
    void present_if_changed();
    void present(bool everything);
    bool close_requested();

    SdlLibrary sdl;
    SdlWindowPtr window;
    std::unique_ptr<Presenter> presenter;
    Tone tone;
    std::unique_ptr<Canvas> canvas;
    Painter painter;
    std::vector<Timer> timers;
    std::uint64_t timer_order = 0;
    std::function<void(const KeyEvent&)> key_handler;
    std::function<void(const std::string&)> display_lost;
    TimerTrace timer_trace;
    bool quit = false;
    bool shown = false;
};

Window::Window(const std::string& application_id) : impl_(std::make_unique<Impl>(application_id)) {
    impl_->tone.set_interrupt([this] { return close_requested(); });
}

Window::~Window() = default;

void Window::set_title(const std::string& title) {
    SDL_SetWindowTitle(impl_->window.get(), title.c_str());
    set_x11_titles(impl_->window.get(), title);
}

std::string Window::title() const {
    return SDL_GetWindowTitle(impl_->window.get());
}

Canvas& Window::create_canvas(int width, int height, std::string_view background) {
    impl_->canvas = std::make_unique<Canvas>(width, height, background);
    // On a desktop scaled up for a dense screen the picture starts as large as everything else.
    const double scale = desktop_scale(impl_->window.get());
    SDL_SetWindowSize(impl_->window.get(), static_cast<int>(width * scale),
                      static_cast<int>(height * scale));
    // Placed as SDL places a new window, now that its size is known.
    SDL_SetWindowPosition(impl_->window.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_SetWindowMinimumSize(impl_->window.get(), std::max(1, width / 4), std::max(1, height / 4));
    return *impl_->canvas;
}

void Window::set_icon(const Canvas& picture) {
    // Task bars ask for about this size; SDL hands the desktop one size only.
    constexpr int kSide = 64;
    const CairoSurfacePtr pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide));
    Painter painter;
    painter.paint(picture, pixels.get());
    cairo_surface_flush(pixels.get());
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(pixels.get()), kSide, kSide, 32,
        cairo_image_surface_get_stride(pixels.get()), SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(impl_->window.get(), icon);
        SDL_FreeSurface(icon);
    }
}

Canvas& Window::canvas() {
    if (!impl_->canvas) {
        throw std::logic_error("the window has no canvas yet");
    }
    return *impl_->canvas;
}

Size Window::size() const {
    Size size;
    SDL_GetWindowSize(impl_->window.get(), &size.width, &size.height);
    return size;
}

void Window::after(int ms, std::function<void()> callback) {
    const int delay = std::max(0, ms);
    impl_->timers.push_back({Clock::now() + std::chrono::milliseconds(delay), impl_->timer_order++,
                             delay, std::move(callback)});
}

void Window::on_key(std::function<void(const KeyEvent&)> handler) {
    impl_->key_handler = std::move(handler);
}

void Window::on_display_lost(std::function<void(const std::string& reason)> handler) {
    impl_->display_lost = std::move(handler);
}

Tone& Window::tone() {
    return impl_->tone;
}

void Window::set_timer_trace(TimerTrace trace) {
    impl_->timer_trace = std::move(trace);
}

std::size_t Window::timers_armed() const {
    return impl_->timers.size();
}

std::optional<int> Window::next_timer_delay_ms() const {
    if (impl_->timers.empty()) {
        return std::nullopt;
    }
    return impl_->timers[impl_->earliest_timer()].delay_ms;
}

bool Window::fire_next_timer() {
    return impl_->fire_next_timer();
}

void Window::deliver_key(const KeyEvent& event) {
    impl_->deliver_key(event);
}

std::uint32_t Window::pixel_shown(int x, int y) const {
    return impl_->presenter->pixel_shown(x, y);
}

bool Window::close_requested() {
    return impl_->close_requested();
}

void Window::run() {
    Impl& self = *impl_;
    self.quit = false;
    SDL_ShowWindow(self.window.get());
    self.shown = true;
    self.present(true);
    while (!self.quit) {
        self.run_due_timers();
        if (!self.quit) {
            self.handle_events(self.wait_budget_ms());
        }
    }
    // SDL reports a compositor that went away as a request to quit.
    if (const std::string lost = wayland_connection_error(self.window.get()); !lost.empty()) {
        self.tell_display_lost(lost);
        std::exit(1);
    }
    SDL_HideWindow(self.window.get());
}

std::size_t Window::Impl::earliest_timer() const {
    const auto earliest =
        std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    return static_cast<std::size_t>(earliest - timers.begin());
}

bool Window::Impl::fire_next_timer() {
    if (timers.empty()) {
        return false;
    }
    const auto it = timers.begin() + static_cast<std::ptrdiff_t>(earliest_timer());
    std::function<void()> callback = std::move(it->callback);
    timers.erase(it);
    const auto started = Clock::now();
    callback();
    if (timer_trace) {
        timer_trace(started, Clock::now());
    }
    return true;
}

bool Window::Impl::close_requested() {
    if (quit) {
        return true;
    }
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void Window::Impl::run_due_timers() {
    const auto now = Clock::now();
    const std::uint64_t armed_before_now = timer_order;
    // Only timers armed and due when this round began: one armed now waits for the next round.
    while (!quit && !timers.empty()) {
        const Timer& next = timers[earliest_timer()];
        if (next.due > now + kEarlyGrace || next.order >= armed_before_now) {
            break;
        }
        fire_next_timer();
        present_if_changed();
    }
}

int Window::Impl::wait_budget_ms() const {
    if (timers.empty()) {
        return -1;
    }
    const auto due = timers[earliest_timer()].due;
    const auto left = std::chrono::round<std::chrono::milliseconds>(due - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

void Window::Impl::handle_events(int timeout_ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms) == 0) {
        return;
    }
    handle_event(event);
    for (int taken = 1; !quit && taken < kEventsPerWake && SDL_PollEvent(&event); ++taken) {
        handle_event(event);
    }
    present_if_changed();
}

void Window::Impl::handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_KEYDOWN:
            deliver_key({keysym_name(event.key.keysym.sym, event.key.keysym.mod)});
            break;
        case SDL_WINDOWEVENT:
            handle_window_event(event.window);
            break;
        default:
            break;
    }
}

void Window::Impl::handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
            present(true);
            break;
        default:
            break;
    }
}

void Window::Impl::present_if_changed() {
    if (canvas && shown && canvas->changed()) {
        present(false);
    }
}

void Window::Impl::present(bool everything) {
    if (!canvas || !shown) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window.get(), &width, &height);
    const Presenter::Frame frame = presenter->frame(width, height);
    if (frame.cr == nullptr) {
        return;
    }
    const CairoRegionPtr damage = painter.paint_changes(*canvas, frame.cr, frame.width,
                                                        frame.height, everything || frame.fresh);
    presenter->show(damage.get());
    canvas->forget_changes();
}

}  // namespace toolkit
