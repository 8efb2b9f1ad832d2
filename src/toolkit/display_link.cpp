#include "toolkit/display_link.hpp"

#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#ifdef COILRUN_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif
#ifdef COILRUN_HAVE_WAYLAND
#include <wayland-client.h>
#endif

namespace toolkit {

#ifdef COILRUN_HAVE_WAYLAND

namespace {

void note_global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::string_view(interface) == "wl_seat") {
        *static_cast<bool*>(data) = true;
    }
}

void note_global_gone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kGlobals{note_global, note_global_gone};

}  // namespace

bool wayland_compositor_has_seat() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return true;  // SDL will say what is wrong
    }
    bool seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kGlobals, &seat);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return seat || !answered;
}

std::string wayland_connection_error(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
        return {};
    }
    if (const int error = wl_display_get_error(info.info.wl.display); error != 0) {
        return std::string("the Wayland compositor closed the connection (") +
               std::strerror(error) + ")";
    }
    return {};
}

#else

bool wayland_compositor_has_seat() {
    return true;
}

std::string wayland_connection_error(SDL_Window*) {
    return {};
}

#endif

#ifdef COILRUN_HAVE_X11

namespace {

DisplayLost& x11_lost() {
    static DisplayLost lost;
    return lost;
}

int on_x11_connection_lost(Display* display) {
    if (x11_lost()) {
        x11_lost()(std::string("the X server ") + DisplayString(display) +
                   " closed the connection");
    }
    // Xlib cannot go on from here; it would exit by itself after printing its own lines.
    std::exit(1);
}

// Xlib's own handler ends the program on any protocol error. The ones a game meets are late
// requests on a window that is already gone (SDL wakes its loop with an event sent to the
// window, also while it is being destroyed); none of them stops it from going on.
int on_x11_protocol_error(Display*, XErrorEvent*) {
    return 0;
}

::Window x11_window_of(SDL_Window* window, Display*& display) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    display = info.info.x11.display;
    return info.info.x11.window;
}

}  // namespace

void take_x11_errors() {
    XSetIOErrorHandler(on_x11_connection_lost);
    XSetErrorHandler(on_x11_protocol_error);
}

void watch_x11_connection(DisplayLost lost) {
    x11_lost() = std::move(lost);
}

void set_x11_titles(SDL_Window* window, const std::string& title) {
    Display* display = nullptr;
    const ::Window x_window = x11_window_of(window, display);
    if (x_window == 0) {
        return;
    }
    Xutf8SetWMProperties(display, x_window, title.c_str(), title.c_str(), nullptr, 0, nullptr,
                         nullptr, nullptr);
    XFlush(display);
}

#else

void take_x11_errors() {}
void watch_x11_connection(DisplayLost) {}
void set_x11_titles(SDL_Window*, const std::string&) {}

#endif

}  // namespace toolkit
