#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/window/platform.hpp"
#include "toolkit/window/wayland/wayland_handles.hpp"
#include "toolkit/window/wayland/wayland_keyboard.hpp"

namespace toolkit::wayland {

// A screen as the compositor describes it; `done` ends each description.
class Connection;

struct Output {
    OutputPtr proxy;
    // Whose output it is, for its listeners.
    Connection* connection = nullptr;
    std::uint32_t name = 0;
    int scale = 1;
    // The current mode, once told.
    Size mode;

    // False once its global is gone: it is told so once more, then forgotten.
    bool present() const { return proxy && name != 0; }
};

// The connection to a compositor: the display, the globals the window needs, the seat's
// keyboard and the outputs. What it reads goes into the one queue of events it is given, in
// the order the compositor sent it.
class Connection {
  public:
    using Clock = std::chrono::steady_clock;

    // Throws WindowError when the compositor does not answer or lacks what a window needs.
    Connection(DisplayPtr display, Input& events);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    wl_display* display() const { return display_.get(); }
    wl_compositor* compositor() const { return compositor_.get(); }
    wl_shm* shm() const { return shm_.get(); }
    // Both null unless the compositor offers fractional scales, drawn through a viewport.
    wp_viewporter* viewporter() const { return fractional_manager_ ? viewporter_.get() : nullptr; }
    wp_fractional_scale_manager_v1* fractional_manager() const {
        return viewporter_ ? fractional_manager_.get() : nullptr;
    }

    // Outputs that have gone keep their place, with a null proxy, so that the others stay
    // where their listeners were told they are.
    const std::deque<Output>& outputs() const { return outputs_; }
    // Told when an output's scale or mode changed, or it went.
    void on_output_change(std::function<void(const Output&)> told) {
        output_changed_ = std::move(told);
    }

    Keyboard& keyboard() { return keyboard_; }
    const Keyboard& keyboard() const { return keyboard_; }

    int descriptor() const { return wl_display_get_fd(display_.get()); }
    // Reads, when `readable`, and dispatches what the compositor sent, without waiting.
    void read_events(bool readable);
    // Dispatches what was read meanwhile and sends what was asked.
    void flush();
    // Set once the connection broke, with the reason.
    const std::optional<std::string>& lost() const { return lost_; }
    void fail(const std::string& why);
    // Why the connection broke, as libwayland tells it, the first time it is seen.
    void connection_broke();

    // Listeners, handed the connection as their data.
    static void on_global(void* data, wl_registry*, std::uint32_t name, const char* interface,
                          std::uint32_t version);
    static void on_global_gone(void* data, wl_registry*, std::uint32_t name);
    static void on_output_done(void* data, wl_output* proxy);

  private:
    void bind_global(std::uint32_t name, const std::string& interface, std::uint32_t version);

    DisplayPtr display_;
    RegistryPtr registry_;
    CompositorPtr compositor_;
    ShmPtr shm_;
    ViewporterPtr viewporter_;
    FractionalManagerPtr fractional_manager_;
    std::deque<Output> outputs_;
    std::function<void(const Output&)> output_changed_;
    Keyboard keyboard_;
    std::optional<std::string> lost_;
};

}  // namespace toolkit::wayland
