#include "toolkit/window.hpp"

#include <algorithm>
#include <cstdlib>

#include "toolkit/keysym.hpp"

namespace toolkit {

namespace {

// Events taken per wake-up before timers get their turn again, so a flood of keys cannot
// starve the tick.
constexpr int kEventsPerWake = 256;

// The loop sleeps in whole milliseconds; a timer this close to its deadline runs now rather
// than after one more sleep, so ticks keep time to within half a millisecond either way.
constexpr auto kEarlyGrace = std::chrono::microseconds(500);

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool driver_chosen_by_user() {
    return env_set("SDL_VIDEODRIVER");
}

bool is_invisible_driver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

void check_display_is_real() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL falls back to drivers that show nothing; a person without a display should be told,
    // not left with a game that runs unseen.
    if (driver != nullptr && is_invisible_driver(driver) && !driver_chosen_by_user()) {
        throw WindowError("no display found (DISPLAY and WAYLAND_DISPLAY name no usable server)");
    }
}

std::string no_display_reason() {
    std::string reason = SDL_GetError();
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        reason += std::string(" (DISPLAY is ") + display + ")";
    }
    return reason;
}

bool cairo_can_use(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// Only the drivers the environment points at: trying the others would print their own
// errors and could end on a driver that shows nothing at all.
std::string desktop_video_drivers() {
    std::string drivers;
    if (env_set("DISPLAY")) {
        drivers = "x11";
    }
    if (env_set("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    return drivers;
}

Uint32 video_without_opengl(const std::string& application_id) {
    if (!application_id.empty()) {
        // SDL reads these from the environment only; a value the user set is kept.
        setenv("SDL_VIDEO_X11_WMCLASS", application_id.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", application_id.c_str(), 0);
    }
    // The window's own surface is enough for a 2D picture; a GL-backed one would map the
    // whole Mesa stack into the process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A game in a window should not ask the compositor to step aside, which makes some
    // desktops flicker.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!driver_chosen_by_user()) {
        const std::string drivers = desktop_video_drivers();
        if (drivers.empty()) {
            throw WindowError("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    return SDL_INIT_VIDEO;
}

}  // namespace

Window::Window(const std::string& application_id) : video_(video_without_opengl(application_id)) {
    if (!video_.ok()) {
        throw WindowError(no_display_reason());
    }
    check_display_is_real();
    window_.reset(
        SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 600, 400,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        throw WindowError(SDL_GetError());
    }
    x11_ = X11Presenter::attach(window_.get());
    SDL_StopTextInput();
    tone_ = std::make_unique<Tone>();
    tone_->set_interrupt([this] { return close_requested(); });
}

Window::~Window() {
    window_cr_.reset();
    window_pixels_.reset();
}

void Window::set_title(const std::string& title) {
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

std::string Window::title() const {
    return SDL_GetWindowTitle(window_.get());
}

Canvas& Window::create_canvas(int width, int height, std::string_view background) {
    canvas_ = std::make_unique<Canvas>(width, height, background);
    // On a desktop scaled up for a dense screen the picture starts as large as everything else.
    const double scale = x11_ ? x11_->desktop_scale() : 1.0;
    SDL_SetWindowSize(window_.get(), static_cast<int>(width * scale),
                      static_cast<int>(height * scale));
    SDL_SetWindowMinimumSize(window_.get(), std::max(1, width / 4), std::max(1, height / 4));
    return *canvas_;
}

Canvas& Window::canvas() {
    if (!canvas_) {
        throw std::logic_error("the window has no canvas yet");
    }
    return *canvas_;
}

void Window::after(int ms, std::function<void()> callback) {
    const int delay = std::max(0, ms);
    timers_.push_back({Clock::now() + std::chrono::milliseconds(delay), timer_order_++, delay,
                       std::move(callback)});
}

std::size_t Window::earliest_timer() const {
    const auto earliest =
        std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    return static_cast<std::size_t>(earliest - timers_.begin());
}

std::optional<int> Window::next_timer_delay_ms() const {
    if (timers_.empty()) {
        return std::nullopt;
    }
    return timers_[earliest_timer()].delay_ms;
}

bool Window::fire_next_timer() {
    if (timers_.empty()) {
        return false;
    }
    const auto it = timers_.begin() + static_cast<std::ptrdiff_t>(earliest_timer());
    std::function<void()> callback = std::move(it->callback);
    timers_.erase(it);
    const auto started = Clock::now();
    callback();
    if (timer_trace_) {
        timer_trace_(started, Clock::now());
    }
    return true;
}

void Window::deliver_key(const KeyEvent& event) {
    if (key_handler_) {
        key_handler_(event);
    }
}

bool Window::close_requested() {
    if (quit_) {
        return true;
    }
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void Window::run_due_timers() {
    const auto now = Clock::now();
    const std::uint64_t armed_before_now = timer_order_;
    // Only timers armed and due when this round began: one armed now waits for the next round.
    while (!quit_ && !timers_.empty()) {
        const Timer& next = timers_[earliest_timer()];
        if (next.due > now + kEarlyGrace || next.order >= armed_before_now) {
            break;
        }
        fire_next_timer();
        present_if_dirty();
    }
}

int Window::wait_budget_ms() const {
    if (timers_.empty()) {
        return -1;
    }
    const auto due = timers_[earliest_timer()].due;
    const auto left = std::chrono::round<std::chrono::milliseconds>(due - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

void Window::run() {
    quit_ = false;
    SDL_ShowWindow(window_.get());
    shown_ = true;
    present(true);
    while (!quit_) {
        run_due_timers();
        if (!quit_) {
            handle_events(wait_budget_ms());
        }
    }
    SDL_HideWindow(window_.get());
}

void Window::handle_events(int timeout_ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms) == 0) {
        return;
    }
    handle_event(event);
    for (int taken = 1; !quit_ && taken < kEventsPerWake && SDL_PollEvent(&event); ++taken) {
        handle_event(event);
    }
    present_if_dirty();
}

void Window::handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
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

void Window::handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL replaces the window's surface after a resize; the old pixels are gone.
            bound_surface_ = nullptr;
            present(true);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            present(true);
            break;
        default:
            break;
    }
}

void Window::present_if_dirty() {
    if (canvas_ && canvas_->dirty() && shown_) {
        present(false);
    }
}

bool Window::bind_window_surface(SDL_Surface* surface) {
    if (surface == bound_surface_ && window_cr_) {
        return true;
    }
    window_cr_.reset();
    window_pixels_.reset();
    bound_surface_ = surface;
    if (cairo_can_use(surface)) {
        window_pixels_.reset(cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->w,
            surface->h, surface->pitch));
    } else {
        // An unusual window format: paint aside and let SDL convert the pixels.
        window_pixels_.reset(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface->w, surface->h));
    }
    if (cairo_surface_status(window_pixels_.get()) != CAIRO_STATUS_SUCCESS) {
        window_pixels_.reset();
        return false;
    }
    window_cr_.reset(cairo_create(window_pixels_.get()));
    return true;
}

bool Window::present_on_x11(bool everything) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
    bool resized = false;
    cairo_t* cr = x11_->canvas_for(width, height, resized);
    if (cr == nullptr) {
        return false;
    }
    const CairoRegionPtr damage =
        painter_.paint_changes(*canvas_, cr, width, height, everything || resized);
    x11_->show(damage.get());
    canvas_->mark_clean();
    return true;
}

void Window::present(bool everything) {
    if (!canvas_ || !shown_) {
        return;
    }
    if (x11_) {
        if (present_on_x11(everything)) {
            return;
        }
        // No buffer for this size: SDL's own surface has to do, from a whole picture.
        x11_.reset();
        everything = true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr || SDL_LockSurface(surface) != 0) {
        return;
    }
    const bool converting = !cairo_can_use(surface);
    CairoRegionPtr damage;
    if (bind_window_surface(surface)) {
        damage = painter_.paint_changes(*canvas_, window_cr_.get(), surface->w, surface->h,
                                        everything || converting);
        cairo_surface_flush(window_pixels_.get());
        if (converting) {
            SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888,
                              cairo_image_surface_get_data(window_pixels_.get()),
                              cairo_image_surface_get_stride(window_pixels_.get()),
                              surface->format->format, surface->pixels, surface->pitch);
        }
    }
    SDL_UnlockSurface(surface);
    update_window(damage.get());
    canvas_->mark_clean();
}

// Sends only the repainted parts to the display.
void Window::update_window(const cairo_region_t* damage) {
    const int pieces = damage ? cairo_region_num_rectangles(damage) : 0;
    if (damage == nullptr || pieces > static_cast<int>(Painter::kMostPieces)) {
        SDL_UpdateWindowSurface(window_.get());
        return;
    }
    SDL_Rect rects[Painter::kMostPieces];
    for (int i = 0; i < pieces; ++i) {
        cairo_rectangle_int_t area;
        cairo_region_get_rectangle(damage, i, &area);
        rects[i] = {area.x, area.y, area.width, area.height};
    }
    if (pieces > 0) {
        SDL_UpdateWindowSurfaceRects(window_.get(), rects, pieces);
    }
}

}  // namespace toolkit
