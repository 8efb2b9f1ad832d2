// The window on a Wayland compositor, on libwayland-client alone: the connection with its
// keyboard and outputs, the toplevel with its decorations and scale, and the picture in
// shared-memory buffers drawn at the surface's real pixel size.
#include <wayland-client.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "toolkit/clock/ms_until.hpp"
#include "toolkit/system/posix/end_signals.hpp"
#include "toolkit/window/platform.hpp"
#include "toolkit/window/wayland/wayland_connection.hpp"
#include "toolkit/window/wayland/wayland_platform.hpp"
#include "toolkit/window/wayland/wayland_shm_buffers.hpp"
#include "toolkit/window/wayland/wayland_window.hpp"

namespace toolkit::wayland {

namespace {

using wayland::DisplayPtr;

// What libwayland last said. It would print to stderr; instead its words go into the reason
// the game gives, or nowhere when nothing came of them (X11 taken instead, say).
std::string last_wayland_log;

void keep_wayland_log(const char* format, va_list arguments) {
    std::array<char, 512> line{};
    std::vsnprintf(line.data(), line.size(), format, arguments);
    last_wayland_log = line.data();
    if (last_wayland_log.starts_with("error: ")) {
        last_wayland_log.erase(0, 7);
    }
    while (!last_wayland_log.empty() &&
           (last_wayland_log.back() == '\n' || last_wayland_log.back() == ' ')) {
        last_wayland_log.pop_back();
    }
}

class WaylandPlatform final : public Platform {
  public:
    WaylandPlatform(DisplayPtr display, const Application& application)
        : connection_(std::move(display), input()),
          toplevel_(connection_, input(), application.id),
          buffers_(connection_.shm(), application.name) {}

    void set_title(const std::string& title) override { toplevel_.set_title(title); }
    // Wayland has no icon of a window's own: the desktop takes it from the menu entry that
    // the application id names.
    void set_icon(const Pixels&) override {}
    void set_content_size(Size size, Size minimum) override {
        toplevel_.set_content_size(size, minimum);
    }
    Size size() const override { return toplevel_.content(); }
    void show() override {
        toplevel_.show();
        connection_.flush();
    }

    void wait(int timeout_ms) override;
    bool end_requested() const override { return posix::EndSignals::arrived(); }
    std::optional<std::string> lost() const override { return connection_.lost(); }
    std::string frame_notice() const override { return toplevel_.decoration_notice(); }
    bool focused() const override { return connection_.keyboard().focused(); }

    Frame frame() override;
    void show_frame(const Region& changed) override;

  private:
    // What the wait read is not read again: one read of the display a wake-up.
    void read_events() override {
        if (!std::exchange(read_in_wait_, false)) {
            read_from_compositor(true);
        }
    }
    void read_from_compositor(bool readable);
    int until_next_repeat(int timeout_ms) const;

    wayland::Connection connection_;
    wayland::Toplevel toplevel_;
    wayland::ShmBuffers buffers_;
    bool read_in_wait_ = false;
};

void WaylandPlatform::wait(int timeout_ms) {
    connection_.flush();
    if (lost()) {
        return;
    }
    // Events already dispatched wait in input(), which the descriptor no longer shows.
    const int bound = events_arrived() ? 0 : until_next_repeat(timeout_ms);
    const bool readable = posix::EndSignals::wait_for(connection_.descriptor(), bound);
    read_from_compositor(readable);
    read_in_wait_ = true;
}

// The compositor repeats no key: a held key's repeat falls due here.
int WaylandPlatform::until_next_repeat(int timeout_ms) const {
    const std::optional<Clock::time_point> repeat = connection_.keyboard().next_repeat();
    if (!repeat) {
        return timeout_ms;
    }
    const int repeat_ms = ms_until(*repeat);
    return timeout_ms < 0 ? repeat_ms : std::min(timeout_ms, repeat_ms);
}

void WaylandPlatform::read_from_compositor(bool readable) {
    if (lost()) {
        return;
    }
    // libdecor's plugin (cairo's, the one Debian ships) keeps its objects on this display's
    // queue, dispatched here with the rest: its own dispatch would only poll and read the same
    // descriptor again.
    connection_.read_events(readable);
    buffers_.drop_released();
    connection_.keyboard().repeat_if_due(Clock::now());
}

Frame WaylandPlatform::frame() {
    if (lost() || !toplevel_.placed()) {
        return {};
    }
    const Size pixels = toplevel_.pixels();
    const Frame target = buffers_.take(pixels);
    return {target.pixels, target.fresh};
}

void WaylandPlatform::show_frame(const Region& changed) {
    if (lost()) {
        return;
    }
    if (wl_buffer* buffer = buffers_.hand_over(changed)) {
        toplevel_.present(buffer, changed);
        connection_.flush();
    }
}

}  // namespace

std::unique_ptr<Platform> open_platform(const Application& application, std::string& why_not) {
    wl_log_set_handler_client(keep_wayland_log);
    DisplayPtr display(wl_display_connect(nullptr));
    if (!display) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        why_not = std::string("cannot reach the Wayland compositor at ") +
                  (name ? name : "WAYLAND_SOCKET");
        if (!last_wayland_log.empty()) {
            why_not += " (" + last_wayland_log + ")";
        }
        return nullptr;
    }
    try {
        return std::make_unique<WaylandPlatform>(std::move(display), application);
    } catch (const WindowError& error) {
        why_not = error.what();
        return nullptr;
    }
}

}  // namespace toolkit::wayland
