/*
 * Connects to a Wayland compositor, binds the globals a window needs and carries its events to
 * their listeners. The constructor makes two bounded roundtrips, during which the registry
 * listener binds what is offered; after that, read_events() and flush() do the dispatching without
 * blocking the loop. Listeners hold raw pointers to the connection and to its outputs, so neither
 * may move. The first failure is kept in lost_, and from then on neither method touches the
 * display.
 */
#include "toolkit/window/wayland/wayland_connection.hpp"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "toolkit/clock/ms_until.hpp"

namespace toolkit::wayland {

namespace {

// Empty when libwayland has recorded no error, which connection_broke() replaces with a general
// reason.
std::string connection_error(wl_display* display) {
    const int error = wl_display_get_error(display);
    if (error == 0) {
        return {};
    }
    if (error == EPROTO) {
        // Stays null when libwayland cannot tell which interface the error was on, hence the
        // fallback text below.
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
        return "the Wayland compositor ended the connection (protocol error " +
               std::to_string(code) + " on " + (interface ? interface->name : "an object") + ")";
    }
    return std::string("the Wayland compositor closed the connection (") + std::strerror(error) +
           ")";
}

// Reads, when `readable` (as a wait on the descriptor just said), and dispatches what the
// compositor sent, without waiting: libwayland's read takes what is there and no more; false
// when the connection broke.
bool dispatch_waiting(wl_display* display, bool readable) {
    // Preparing fails while events are still queued, so these are dispatched until it succeeds.
    // Each prepared read must then be either carried out or cancelled, as the two branches below
    // do; one left open would block other readers of the display.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            return false;
        }
    }
    if (readable) {
        if (wl_display_read_events(display) < 0) {
            return false;
        }
    } else {
        wl_display_cancel_read(display);
    }
    // Reading only queues the events; the listeners run here.
    return wl_display_dispatch_pending(display) >= 0;
}

// wl_display_roundtrip with a bound: false when the compositor did not answer in time or the
// connection broke.
bool roundtrip_within(wl_display* display, std::chrono::milliseconds bound) {
    bool answered = false;
    static const wl_callback_listener kAnswered{
        [](void* data, wl_callback* callback, std::uint32_t) {
            *static_cast<bool*>(data) = true;
            wl_callback_destroy(callback);
        }};
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &kAnswered, &answered);
    // The deadline is fixed once, so other events arriving cannot stretch the wait: with a bound
    // of 3000 ms and something unrelated read after 1000, the next poll gets about 2000.
    const auto give_up = std::chrono::steady_clock::now() + bound;
    while (!answered) {
        // EAGAIN means the socket is full; what is unsent stays in libwayland's buffer for the
        // next pass.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            return false;
        }
        const int left = ms_until(give_up);
        pollfd watched{wl_display_get_fd(display), POLLIN, 0};
        if (left <= 0 || poll(&watched, 1, left) <= 0) {
            return false;
        }
        if (!dispatch_waiting(display, true)) {
            return false;
        }
    }
    return true;
}

// Binding above the offered version is a protocol error, and binding above the wanted one could
// bring events the listener has no entry for. Wanted 4 and offered 3 binds 3; offered 6 binds 4.
// The caller owns the result.
template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// libwayland aborts when an event meets a null listener entry, so events of no interest still need
// a function.
void ignore_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     std::int32_t, const char*, const char*, std::int32_t) {}
void ignore_text(void*, wl_output*, const char*) {}

void note_mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
               std::int32_t) {
    // A compositor may describe several modes for one output; only the one in use is kept.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        static_cast<Output*>(data)->mode = {width, height};
    }
}

void note_scale(void* data, wl_output*, std::int32_t factor) {
    static_cast<Output*>(data)->scale = std::max(1, factor);
}

const wl_registry_listener kRegistryListener{Connection::on_global, Connection::on_global_gone};

}  // namespace

// display_ is declared first and so destroyed last, after the objects made from it.
Connection::Connection(DisplayPtr display, Input& events)
    : display_(std::move(display)),
      registry_(wl_display_get_registry(display_.get())),
      keyboard_(events) {
    // Added before the first roundtrip dispatches anything, or the globals announced in it would
    // be missed.
    wl_registry_add_listener(registry_.get(), &kRegistryListener, this);
    // Globals first, then what binding them sent: the seat's abilities, the outputs' scales.
    if (!roundtrip_within(display_.get(), kConnectBound) ||
        !roundtrip_within(display_.get(), kConnectBound)) {
        // Throwing here skips ~Connection(), but the members already built are still destroyed.
        throw WindowError("the Wayland compositor does not answer");
    }
    if (!compositor_ || !shm_) {
        throw WindowError("the Wayland compositor offers no surfaces in shared memory");
    }
}

Connection::~Connection() {
    // Sends requests still buffered before the members go; a connection already lost has nobody to
    // send them to.
    if (!lost_) {
        wl_display_flush(display_.get());
    }
}

void Connection::on_global(void* data, wl_registry*, std::uint32_t name, const char* interface,
                           std::uint32_t version) {
    static_cast<Connection*>(data)->bind_global(name, interface, version);
}

void Connection::bind_global(std::uint32_t name, const std::string& interface,
                             std::uint32_t version) {
    wl_registry* registry = registry_.get();
    // A compositor offering only version 3 is passed over, which leaves compositor_ null and makes
    // the constructor throw.
    if (interface == wl_compositor_interface.name && version >= 4) {
        // Version 4 takes damage in buffer pixels.
        compositor_.reset(bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4));
    } else if (interface == wl_shm_interface.name) {
        shm_.reset(bind<wl_shm>(registry, name, wl_shm_interface, version, 1));
    } else if (interface == wl_seat_interface.name && !keyboard_.has_seat()) {
        // Only one seat is used at a time; its global name goes along so that global_gone() can be
        // told of it later.
        keyboard_.use_seat(bind<wl_seat>(registry, name, wl_seat_interface, version, 5), name);
    } else if (interface == wl_output_interface.name) {
        static const wl_output_listener kOutputListener{
            ignore_geometry, note_mode,   Connection::on_output_done,
            note_scale,      ignore_text, ignore_text};
        // Adding at the end of a deque leaves the other elements where they are, so the pointers
        // given to earlier outputs' listeners stay valid.
        Output& output = outputs_.emplace_back();
        output.name = name;
        output.connection = this;
        output.proxy.reset(bind<wl_output>(registry, name, wl_output_interface, version, 4));
        wl_output_add_listener(output.proxy.get(), &kOutputListener, &output);
    } else if (interface == wp_viewporter_interface.name) {
        viewporter_.reset(bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1));
    } else if (interface == wp_fractional_scale_manager_v1_interface.name) {
        fractional_manager_.reset(bind<wp_fractional_scale_manager_v1>(
            registry, name, wp_fractional_scale_manager_v1_interface, version, 1));
    }
}

void Connection::on_global_gone(void* data, wl_registry*, std::uint32_t name) {
    auto* self = static_cast<Connection*>(data);
    self->keyboard_.global_gone(name);
    const auto gone = std::find_if(self->outputs_.begin(), self->outputs_.end(),
                                   [name](const Output& o) { return o.proxy && o.name == name; });
    if (gone != self->outputs_.end()) {
        // The order matters: with the name cleared, present() is already false when the callback
        // runs, while the proxy is still there for it to compare. Only then is the proxy released,
        // and the entry itself stays in the deque.
        gone->name = 0;
        if (self->output_changed_) {
            self->output_changed_(*gone);
        }
        gone->proxy.reset();
    }
}

// A scale or mode changed in the desktop's settings holds from the output's `done`.
void Connection::on_output_done(void* data, wl_output*) {
    const Output& output = *static_cast<Output*>(data);
    // Outputs are first described during the constructor's roundtrips, before on_output_change()
    // can have set a callback, so it may be empty.
    if (output.connection->output_changed_) {
        output.connection->output_changed_(output);
    }
}

void Connection::read_events(bool readable) {
    if (!lost_ && !dispatch_waiting(display_.get(), readable)) {
        connection_broke();
    }
}

void Connection::flush() {
    if (lost_) {
        return;
    }
    // Reading while a frame was committed or a tone sounded may have queued events, which the
    // descriptor the loop sleeps on no longer shows; a compositor that does not read now is
    // no error, as the requests wait in the buffer.
    if (wl_display_dispatch_pending(display_.get()) < 0 ||
        (wl_display_flush(display_.get()) < 0 && errno != EAGAIN && errno != EINTR)) {
        connection_broke();
    }
}

void Connection::connection_broke() {
    const std::string error = connection_error(display_.get());
    fail(error.empty() ? "the Wayland compositor closed the connection" : error);
}

void Connection::fail(const std::string& why) {
    // The first reason stands; later failures, often only its consequences, do not replace it.
    if (!lost_) {
        lost_ = why;
    }
}

}  // namespace toolkit::wayland
