// The window on a Wayland compositor, on libwayland-client alone: a toplevel with libdecor's
// decorations (the compositor's own where it offers them), keys through xkbcommon with the
// repeat done here, and the picture in two shared-memory buffers drawn at the surface's real
// pixel size: the outputs' scale, or the fractional scale where the compositor offers one.
#include <fcntl.h>
#include <libdecor.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fractional-scale-v1-client-protocol.h"
#include "toolkit/cairo_handles.hpp"
#include "toolkit/platform.hpp"
#include "toolkit/xkb_keys.hpp"
#include "viewporter-client-protocol.h"

namespace toolkit {

namespace {

// A compositor that accepts the connection and never answers is given this long at start.
constexpr int kAnswerBoundMs = 3000;
// Fractional scales come in 120ths.
constexpr int kScaleDenominator = 120;
// When no output has told its size yet.
constexpr Size kLargestUnknownOutput{8192, 8192};

// Makes the C release function part of the pointer's type, so that an owner stores no function
// pointer. unique_ptr skips the call when it holds null.
template <typename T, void (*Destroy)(T*)>
struct ProxyDeleter {
    void operator()(T* proxy) const { Destroy(proxy); }
};
template <typename T, void (*Destroy)(T*)>
using ProxyPtr = std::unique_ptr<T, ProxyDeleter<T, Destroy>>;

using DisplayPtr = ProxyPtr<wl_display, wl_display_disconnect>;
using RegistryPtr = ProxyPtr<wl_registry, wl_registry_destroy>;
using CompositorPtr = ProxyPtr<wl_compositor, wl_compositor_destroy>;
using ShmPtr = ProxyPtr<wl_shm, wl_shm_destroy>;
using SeatPtr = ProxyPtr<wl_seat, wl_seat_destroy>;
using KeyboardPtr = ProxyPtr<wl_keyboard, wl_keyboard_destroy>;
using OutputPtr = ProxyPtr<wl_output, wl_output_destroy>;
using SurfacePtr = ProxyPtr<wl_surface, wl_surface_destroy>;
using BufferPtr = ProxyPtr<wl_buffer, wl_buffer_destroy>;
using ViewporterPtr = ProxyPtr<wp_viewporter, wp_viewporter_destroy>;
using ViewportPtr = ProxyPtr<wp_viewport, wp_viewport_destroy>;
using FractionalManagerPtr =
    ProxyPtr<wp_fractional_scale_manager_v1, wp_fractional_scale_manager_v1_destroy>;
using FractionalScalePtr = ProxyPtr<wp_fractional_scale_v1, wp_fractional_scale_v1_destroy>;
using DecorPtr = ProxyPtr<libdecor, libdecor_unref>;
using DecorFramePtr = ProxyPtr<libdecor_frame, libdecor_frame_unref>;
using XkbContextPtr = ProxyPtr<xkb_context, xkb_context_unref>;
using XkbKeymapPtr = ProxyPtr<xkb_keymap, xkb_keymap_unref>;
using XkbStatePtr = ProxyPtr<xkb_state, xkb_state_unref>;

// What libwayland last said. It would print to stderr; instead its words go into the reason
// the game gives, or nowhere when nothing came of them (X11 taken instead, say).
std::string last_wayland_log;

// Keeps one message, the newest, cut to 511 characters by the buffer. `error: no such socket` with
// its line feed is kept as `no such socket`, fit to stand in brackets inside the reason that
// open_wayland_platform() gives.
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

// Puts the display's recorded error into words; empty when there is none. EPROTO means that the
// compositor rejected a request, and then the code and the interface concerned can be asked for.
// Other values are plain errno numbers.
std::string connection_error(wl_display* display) {
    const int error = wl_display_get_error(display);
    if (error == 0) {
        return {};
    }
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
        return "the Wayland compositor ended the connection (protocol error " +
               std::to_string(code) + " on " + (interface ? interface->name : "an object") + ")";
    }
    return std::string("the Wayland compositor closed the connection (") + std::strerror(error) +
           ")";
}

// Reads and dispatches whatever the compositor sent, without waiting; false when the
// connection broke.
bool dispatch_waiting(wl_display* display) {
    // wl_display_prepare_read() refuses while events already read wait in the queue, so these are
    // dispatched until it agrees. After that each path must either read or cancel, or another
    // reader could wait for this one.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            return false;
        }
    }
    // With a zero timeout this just asks whether bytes are there, so that the read below does not
    // block.
    pollfd watched{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&watched, 1, 0) > 0) {
        if (wl_display_read_events(display) < 0) {
            return false;
        }
    } else {
        wl_display_cancel_read(display);
    }
    // Reading has merely queued the events; their listeners run here.
    return wl_display_dispatch_pending(display) >= 0;
}

// wl_display_roundtrip with a bound: false when the compositor did not answer in time or the
// connection broke.
bool roundtrip_within(wl_display* display, int bound_ms) {
    bool answered = false;
    // Static because libwayland keeps the listener's address, not a copy. The callback fires once,
    // when the compositor has handled the requests sent before it, and its proxy is destroyed
    // there.
    static const wl_callback_listener kAnswered{
        [](void* data, wl_callback* callback, std::uint32_t) {
            *static_cast<bool*>(data) = true;
            wl_callback_destroy(callback);
        }};
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &kAnswered, &answered);
    // The bound covers the whole wait, however many batches of events come in: after 1200 of 3000
    // ms the next poll gets at most 1800.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
    while (!answered) {
        // EAGAIN means that the socket is full for now: the rest stays buffered and is tried again
        // on the next turn.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              give_up - std::chrono::steady_clock::now())
                              .count();
        pollfd watched{wl_display_get_fd(display), POLLIN, 0};
        if (left <= 0 || poll(&watched, 1, static_cast<int>(left)) <= 0) {
            return false;
        }
        if (!dispatch_waiting(display)) {
            return false;
        }
    }
    return true;
}

// Makes a file in memory, without a path. The caller owns the descriptor and must close it; -1
// means failure, with nothing left open.
int anonymous_file(std::size_t size) {
    const int fd = memfd_create("coilrun-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        return -1;
    }
    // A new memfd is empty. It needs its length before a mapping of it is touched, since access
    // past the end of a file raises SIGBUS.
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

class WaylandPlatform;

// One monitor, and the data of its own wl_output listener. A null `proxy` marks an output that has
// gone: its slot stays in the deque and the loops over outputs pass it by.
struct Output {
    OutputPtr proxy;
    std::uint32_t name = 0;
    int scale = 1;
    // The current mode, before any scale is applied; without a width until the compositor has told
    // it.
    Size pixels;
    // Told at each `done`, after which a changed scale or mode holds.
    WaylandPlatform* window = nullptr;
};

// One of the two buffers the picture alternates between. What it shows lags the latest
// buffer by `stale`, the areas painted since it was last put on screen.
struct ShmBuffer {
    BufferPtr buffer;
    CairoSurfacePtr surface;
    CairoPtr cr;
    // Points into the platform's one mapping and owns nothing. Cairo draws in the same bytes that
    // the compositor reads.
    unsigned char* data = nullptr;
    // True from show_frame() until the compositor's release. The pixels must not be touched
    // meanwhile, as they may be read at any moment.
    bool busy = false;
    CairoRegionPtr stale{cairo_region_create()};
};

// One window with its connection, driven from a loop. The constructor binds the globals and makes
// the surface; show() maps it, and the first configure lets frame() give out something to paint.
// Each turn calls flush(), sleeps on descriptor() until deadline(), and calls take_events();
// listeners run inside such calls and leave their events in `pending_`. A picture takes a pair of
// calls: frame() readies a buffer and show_frame() puts it on screen. Once `lost_` is set, these
// two, flush() and take_events() return at once.
class WaylandPlatform final : public Platform {
  public:
    WaylandPlatform(DisplayPtr display, const std::string& application_id);
    ~WaylandPlatform() override;
    WaylandPlatform(const WaylandPlatform&) = delete;
    WaylandPlatform& operator=(const WaylandPlatform&) = delete;

    void set_title(const std::string& title) override;
    // Wayland has no icon of a window's own: the desktop takes it from the menu entry that
    // the application id names.
    void set_icon(const IconPixels&) override {}
    void set_content_size(Size size, Size minimum) override;
    Size size() const override { return content_; }
    void show() override;

    int descriptor() const override { return wl_display_get_fd(display_.get()); }
    void flush() override;
    std::optional<Clock::time_point> deadline() const override;
    void take_events(std::deque<DesktopEvent>& into, std::size_t most, bool readable) override;
    std::optional<std::string> lost() const override { return lost_; }
    std::string decoration_notice() const override { return decor_words_; }

    Frame frame() override;
    void show_frame(const cairo_region_t* changed) override;
    std::uint32_t pixel_shown(int x, int y) const override;

    // Listeners, handed this platform as their data.
    static void on_global(void* data, wl_registry* registry, std::uint32_t name,
                          const char* interface, std::uint32_t version);
    static void on_global_gone(void* data, wl_registry* registry, std::uint32_t name);
    static void on_seat_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void on_keymap(void* data, wl_keyboard*, std::uint32_t format, int fd,
                          std::uint32_t size);
    static void on_key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time,
                       std::uint32_t key, std::uint32_t state);
    static void on_modifiers(void* data, wl_keyboard*, std::uint32_t serial,
                             std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                             std::uint32_t group);
    static void on_repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay);
    static void on_keyboard_left(void* data, wl_keyboard*, std::uint32_t, wl_surface*);
    static void on_surface_enter(void* data, wl_surface*, wl_output* output);
    // A scale changed in the desktop's settings while the game runs is followed at once.
    static void on_output_done(void* data, wl_output*);
    static void on_surface_leave(void* data, wl_surface*, wl_output* output);
    static void on_configure(libdecor_frame* frame, libdecor_configuration* configuration,
                             void* data);
    static void on_close(libdecor_frame*, void* data);
    static void on_commit(libdecor_frame*, void* data);
    static void on_decor_error(libdecor* context, libdecor_error error, const char* message);
    void prefer_fractional(int scale);

  private:
    void bind_global(wl_registry* registry, std::uint32_t name, const std::string& interface,
                     std::uint32_t version);
    void connection_broke();
    void rescale();
    Size pixel_size() const;
    Size largest_output() const;
    bool remake_buffers(Size pixels);
    void drop_buffers();
    ShmBuffer* free_buffer();
    void catch_up(ShmBuffer& buffer);
    void push(DesktopEvent::Kind kind, std::string keysym = {});
    void deliver_key(std::uint32_t keycode, bool repeat);
    void stop_repeat() { repeat_key_.reset(); }

    // Declared first and so destroyed last: the proxies below need the connection when they are
    // released.
    DisplayPtr display_;
    RegistryPtr registry_;
    CompositorPtr compositor_;
    ShmPtr shm_;
    SeatPtr seat_;
    KeyboardPtr keyboard_;
    std::uint32_t seat_name_ = 0;
    // A deque, so that an output's listener keeps its address as others come.
    std::deque<Output> outputs_;
    ViewporterPtr viewporter_;
    FractionalManagerPtr fractional_manager_;
    SurfacePtr surface_;
    ViewportPtr viewport_;
    FractionalScalePtr fractional_scale_;
    DecorPtr decor_;
    DecorFramePtr frame_;
    XkbContextPtr xkb_{xkb_context_new(XKB_CONTEXT_NO_FLAGS)};
    XkbKeymapPtr keymap_;
    XkbStatePtr key_state_;
    std::optional<int> latin_layout_;

    // Logical sizes: what the game asked for, the least it accepts, and what the surface has now.
    Size wanted_{1, 1};
    Size minimum_{1, 1};
    Size content_{1, 1};
    // Set by the first configure and not cleared again.
    bool configured_ = false;
    bool mapped_ = false;
    // The outputs the surface is on, as bare pointers to proxies that `outputs_` owns.
    std::vector<wl_output*> entered_;
    // The whole scale, used unless `fractional_` and a viewport are both there.
    int buffer_scale_ = 1;
    // In 120ths, once the compositor prefers one.
    std::optional<int> fractional_;
    // The destination last given to the viewport; it is sent again when the content size differs
    // from it.
    Size viewport_size_;

    std::array<ShmBuffer, 2> buffers_;
    // In pixels. drop_buffers() empties it, and the mismatch with the wanted size makes frame()
    // build new buffers.
    Size buffer_size_;
    std::size_t buffer_bytes_ = 0;
    // One mapping holds both buffers, end to end.
    unsigned char* mapping_ = nullptr;
    std::size_t mapping_size_ = 0;
    // The buffer last put on screen, from which catch_up() copies; null while none of the present
    // buffers has been shown.
    ShmBuffer* latest_ = nullptr;
    // The buffer given out by frame() and not yet shown. show_frame() clears it, so calling that
    // twice for one frame does nothing the second time.
    ShmBuffer* target_ = nullptr;
    // frame() found no free buffer, and a `retry` event is due when one is released.
    bool frame_owed_ = false;

    // Repeats per second and milliseconds before the first, used until the compositor tells its
    // own.
    int repeat_rate_ = 25;
    int repeat_delay_ms_ = 600;
    std::optional<std::uint32_t> repeat_key_;
    Clock::time_point repeat_next_;

    std::deque<DesktopEvent> pending_;
    // The first reason for which the window was given up; later ones do not replace it.
    std::optional<std::string> lost_;
    std::string decor_words_;
};

void ignore_output_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {}
void ignore_output_text(void*, wl_output*, const char*) {}

void note_output_mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                      std::int32_t height, std::int32_t) {
    // An output may list several modes, and the current one gives its size.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        static_cast<Output*>(data)->pixels = {width, height};
    }
}

// bind_global() asks for version 2 at most. The last two events, an output's name and description,
// belong to later versions and just need an entry.
const wl_output_listener kOutputListener{ignore_output_geometry,
                                         note_output_mode,
                                         WaylandPlatform::on_output_done,
                                         [](void* data, wl_output*, std::int32_t factor) {
                                             // At least 1, since largest_output() divides by it.
                                             static_cast<Output*>(data)->scale =
                                                 std::max(1, factor);
                                         },
                                         ignore_output_text,
                                         ignore_output_text};

const wl_registry_listener kRegistryListener{WaylandPlatform::on_global,
                                             WaylandPlatform::on_global_gone};

const wl_seat_listener kSeatListener{WaylandPlatform::on_seat_capabilities,
                                     [](void*, wl_seat*, const char*) {}};

const wl_keyboard_listener kKeyboardListener{
    WaylandPlatform::on_keymap,
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    WaylandPlatform::on_keyboard_left,
    WaylandPlatform::on_key,
    WaylandPlatform::on_modifiers,
    WaylandPlatform::on_repeat_info};

const wl_surface_listener kSurfaceListener{WaylandPlatform::on_surface_enter,
                                           WaylandPlatform::on_surface_leave};

const wp_fractional_scale_v1_listener kFractionalListener{
    [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
        auto* self = static_cast<WaylandPlatform*>(data);
        self->prefer_fractional(static_cast<int>(scale));
    }};

// The compositor has finished with the buffer, so free_buffer() may give it out again.
const wl_buffer_listener kBufferListener{
    [](void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }};

// libdecor keeps room for more callbacks; those left out stay null.
libdecor_frame_interface frame_interface() {
    libdecor_frame_interface interface {};
    interface.configure = WaylandPlatform::on_configure;
    interface.close = WaylandPlatform::on_close;
    interface.commit = WaylandPlatform::on_commit;
    interface.dismiss_popup = [](libdecor_frame*, const char*, void*) {};
    return interface;
}
// Not const, because libdecor takes a plain pointer; it keeps that pointer, so the table must
// outlive the frame.
libdecor_frame_interface kFrameInterface = frame_interface();

libdecor_interface decor_interface() {
    libdecor_interface interface {};
    interface.error = WaylandPlatform::on_decor_error;
    return interface;
}
libdecor_interface kDecorInterface = decor_interface();

// libdecor says on stderr, and nowhere else, that it found no plugin to draw title bars. Its
// words are taken while it starts, when no other thread of ours runs, so that the game can
// give them as one line of its own.
class StderrCapture {
  public:
    // Points descriptor 2 itself at a pipe, which catches what a library writes without its help.
    // If a step fails, stderr is left or put back as it was, and words() finds nothing to read.
    StderrCapture() {
        // Text already in the stream belongs to the real stderr and must leave before the switch.
        std::fflush(stderr);
        int ends[2];
        // Non-blocking for two reasons: words() must stop at an empty pipe although the write end
        // is still open as stderr, and a library that writes more than the pipe holds must not
        // hang while nobody reads.
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            return;
        }
        read_end_ = ends[0];
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
            close(ends[1]);
            restore();
            return;
        }
        // Descriptor 2 is now a copy of the write end, so this one is no longer needed.
        close(ends[1]);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // What was written so far, its lines joined, without the last line feed.
    std::string words() const {
        // Text still in the stream's buffer would be missing from the pipe.
        std::fflush(stderr);
        std::string all;
        std::array<char, 512> chunk{};
        for (ssize_t got = 0;
             read_end_ >= 0 && (got = read(read_end_, chunk.data(), chunk.size())) > 0;) {
            all.append(chunk.data(), static_cast<std::size_t>(got));
        }
        while (!all.empty() && (all.back() == '\n' || all.back() == ' ')) {
            all.pop_back();
        }
        // Two lines `a` and `b` come out as `a;b`.
        std::replace(all.begin(), all.end(), '\n', ';');
        return all;
    }

  private:
    // After a failed constructor this runs a second time from the destructor. Setting both
    // descriptors to -1 makes that call do nothing, rather than close numbers that may be in use
    // again.
    void restore() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
        if (read_end_ >= 0) {
            close(read_end_);
            read_end_ = -1;
        }
    }

    int saved_ = -1;
    int read_end_ = -1;
};

// libdecor tells of its errors without saying for which frame; there is one.
WaylandPlatform* decorated = nullptr;

WaylandPlatform::WaylandPlatform(DisplayPtr display, const std::string& application_id)
    : display_(std::move(display)), registry_(wl_display_get_registry(display_.get())) {
    wl_registry_add_listener(registry_.get(), &kRegistryListener, this);
    // Globals first, then what binding them sent: the seat's abilities, the outputs' scales.
    if (!roundtrip_within(display_.get(), kAnswerBoundMs) ||
        !roundtrip_within(display_.get(), kAnswerBoundMs)) {
        throw WindowError("the Wayland compositor does not answer");
    }
    // Nothing can be drawn without these two. A seat, outputs and the scaling protocols may be
    // missing.
    if (!compositor_ || !shm_) {
        throw WindowError("the Wayland compositor offers no surfaces in shared memory");
    }
    surface_.reset(wl_compositor_create_surface(compositor_.get()));
    wl_surface_add_listener(surface_.get(), &kSurfaceListener, this);
    // Fractional scaling needs the pair: one global tells the scale, the other shows a buffer of
    // that many pixels at the logical size. With either missing, the whole scale is used.
    if (viewporter_ && fractional_manager_) {
        viewport_.reset(wp_viewporter_get_viewport(viewporter_.get(), surface_.get()));
        fractional_scale_.reset(wp_fractional_scale_manager_v1_get_fractional_scale(
            fractional_manager_.get(), surface_.get()));
        wp_fractional_scale_v1_add_listener(fractional_scale_.get(), &kFractionalListener, this);
    }
    // Set before libdecor_new(), so that an error reported while it starts already finds the
    // platform.
    decorated = this;
    {
        const StderrCapture capture;
        decor_.reset(libdecor_new(display_.get(), &kDecorInterface));
        decor_words_ = capture.words();
    }
    if (!decor_) {
        throw WindowError("cannot decorate a window on this Wayland compositor");
    }
    frame_.reset(libdecor_decorate(decor_.get(), surface_.get(), &kFrameInterface, this));
    if (!frame_) {
        throw WindowError("cannot make a window on this Wayland compositor");
    }
    if (!application_id.empty()) {
        libdecor_frame_set_app_id(frame_.get(), application_id.c_str());
    }
    rescale();
}

// The frame is released before the libdecor context it came from, and the keyboard before its
// seat. The flush sends these requests off while the connection still works; the remaining members
// follow in reverse order of declaration.
WaylandPlatform::~WaylandPlatform() {
    drop_buffers();
    frame_.reset();
    decor_.reset();
    decorated = nullptr;
    keyboard_.reset();
    if (!lost_) {
        wl_display_flush(display_.get());
    }
}

void WaylandPlatform::on_global(void* data, wl_registry* registry, std::uint32_t name,
                                const char* interface, std::uint32_t version) {
    static_cast<WaylandPlatform*>(data)->bind_global(registry, name, interface, version);
}

// Binds at the lower of the two versions: more than is offered is a protocol error, and more than
// is wanted could bring events for which the listeners have no entry. With 9 offered and 5 wanted
// it binds 5.
template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

void WaylandPlatform::bind_global(wl_registry* registry, std::uint32_t name,
                                  const std::string& interface, std::uint32_t version) {
    if (interface == wl_compositor_interface.name && version >= 4) {
        // Version 4 takes damage in buffer pixels.
        compositor_.reset(bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4));
    } else if (interface == wl_shm_interface.name) {
        shm_.reset(bind<wl_shm>(registry, name, wl_shm_interface, version, 1));
    } else if (interface == wl_seat_interface.name && !seat_) {
        // The first seat offered is kept. Its version passes on to the keyboard, which tells its
        // repeat rate from version 4 on.
        seat_.reset(bind<wl_seat>(registry, name, wl_seat_interface, version, 5));
        seat_name_ = name;
        wl_seat_add_listener(seat_.get(), &kSeatListener, this);
    } else if (interface == wl_output_interface.name) {
        // The listener is handed this element's address, so the output is put in its final place
        // before it is bound.
        Output& output = outputs_.emplace_back();
        output.name = name;
        // Scale and `done` exist from version 2 on.
        output.proxy.reset(bind<wl_output>(registry, name, wl_output_interface, version, 2));
        output.window = this;
        wl_output_add_listener(output.proxy.get(), &kOutputListener, &output);
    } else if (interface == wp_viewporter_interface.name) {
        viewporter_.reset(bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1));
    } else if (interface == wp_fractional_scale_manager_v1_interface.name) {
        fractional_manager_.reset(bind<wp_fractional_scale_manager_v1>(
            registry, name, wp_fractional_scale_manager_v1_interface, version, 1));
    }
}

void WaylandPlatform::on_global_gone(void* data, wl_registry*, std::uint32_t name) {
    auto* self = static_cast<WaylandPlatform*>(data);
    // The event gives a number without saying what it stood for, so the seat and the outputs are
    // both looked through.
    if (name == self->seat_name_) {
        self->keyboard_.reset();
        self->seat_.reset();
        self->stop_repeat();
    }
    const auto gone = std::find_if(self->outputs_.begin(), self->outputs_.end(),
                                   [name](const Output& o) { return o.name == name; });
    if (gone != self->outputs_.end()) {
        // This needs the proxy's address, so it comes before the reset. An entry left behind would
        // keep `entered_` from being empty, and rescale() would then count no output at all if it
        // was the last.
        std::erase(self->entered_, gone->proxy.get());
        // The listener holds the output's address: the others must not move.
        gone->proxy.reset();
        gone->name = 0;
        // The output that has gone may have been the densest.
        self->rescale();
    }
}

// A seat may have no keyboard at first, or lose it and get another: the game plays by
// itself meanwhile.
void WaylandPlatform::on_seat_capabilities(void* data, wl_seat* seat, std::uint32_t abilities) {
    auto* self = static_cast<WaylandPlatform*>(data);
    const bool has_keyboard = (abilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    // The event comes again when other abilities change, a pointer's for instance; a keyboard
    // already held is kept.
    if (has_keyboard && !self->keyboard_) {
        self->keyboard_.reset(wl_seat_get_keyboard(seat));
        wl_keyboard_add_listener(self->keyboard_.get(), &kKeyboardListener, self);
    } else if (!has_keyboard && self->keyboard_) {
        self->keyboard_.reset();
        self->stop_repeat();
    }
}

void WaylandPlatform::on_keymap(void* data, wl_keyboard*, std::uint32_t format, int fd,
                                std::uint32_t size) {
    auto* self = static_cast<WaylandPlatform*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !self->xkb_) {
        // The descriptor is ours from the call on and is closed on each way out.
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid without its descriptor.
    close(fd);
    if (text == MAP_FAILED) {
        return;
    }
    // The map holds a string that ends with its size, nul included.
    const std::string keymap(static_cast<const char*>(text),
                             strnlen(static_cast<const char*>(text), size));
    munmap(text, size);
    XkbKeymapPtr parsed(xkb_keymap_new_from_string(
        self->xkb_.get(), keymap.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!parsed) {
        return;
    }
    // The new state has no modifier down until on_modifiers() fills it in. The layout index holds
    // for this keymap alone, so state, index and keymap are replaced together; a text that did not
    // parse leaves the old ones in use.
    self->key_state_.reset(xkb_state_new(parsed.get()));
    self->latin_layout_ = latin_layout_of(parsed.get());
    self->keymap_ = std::move(parsed);
    self->stop_repeat();
}

void WaylandPlatform::on_key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t,
                             std::uint32_t key, std::uint32_t state) {
    auto* self = static_cast<WaylandPlatform*>(data);
    // Evdev codes are X's keycodes less eight.
    const std::uint32_t keycode = key + 8;
    // A release matters just for the repeating key: with A held and B pressed after it, B repeats,
    // and letting go of A does not stop it.
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
        if (self->repeat_key_ == keycode) {
            self->stop_repeat();
        }
        return;
    }
    self->deliver_key(keycode, false);
    // The latest press takes the repeat over. A key that the keymap marks as not repeating ends
    // the one under way.
    if (self->keymap_ && self->repeat_rate_ > 0 &&
        xkb_keymap_key_repeats(self->keymap_.get(), keycode)) {
        self->repeat_key_ = keycode;
        self->repeat_next_ = Clock::now() + std::chrono::milliseconds(self->repeat_delay_ms_);
    } else {
        self->stop_repeat();
    }
}

void WaylandPlatform::deliver_key(std::uint32_t keycode, bool repeat) {
    // Without a usable keymap a press has no name and is dropped.
    if (!key_state_) {
        return;
    }
    // Named from the state at this moment, for a repeat too: a held Shift+A goes on as `a` once
    // Shift is up. A key without a symbol queues nothing.
    if (std::string name = key_name(key_state_.get(), keycode, latin_layout_); !name.empty()) {
        pending_.push_back({DesktopEvent::Kind::key, std::move(name), repeat});
    }
}

void WaylandPlatform::on_modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                                   std::uint32_t latched, std::uint32_t locked,
                                   std::uint32_t group) {
    auto* self = static_cast<WaylandPlatform*>(data);
    if (self->key_state_) {
        // The compositor sends whole masks, not changes, so the state is overwritten. Its group
        // goes in as the locked layout, and the zeros are the depressed and latched layouts.
        xkb_state_update_mask(self->key_state_.get(), depressed, latched, locked, 0, 0, group);
    }
}

void WaylandPlatform::on_repeat_info(void* data, wl_keyboard*, std::int32_t rate,
                                     std::int32_t delay) {
    auto* self = static_cast<WaylandPlatform*>(data);
    // Negative values count as 0. A rate of 0 turns repeating off, and a repeat under way ends
    // with it.
    self->repeat_rate_ = std::max(0, rate);
    self->repeat_delay_ms_ = std::max(0, delay);
    if (self->repeat_rate_ == 0) {
        self->stop_repeat();
    }
}

void WaylandPlatform::on_keyboard_left(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    // Once the focus is lost the key's release no longer comes here, and the repeat would run on.
    static_cast<WaylandPlatform*>(data)->stop_repeat();
}

void WaylandPlatform::on_surface_enter(void* data, wl_surface*, wl_output* output) {
    auto* self = static_cast<WaylandPlatform*>(data);
    // From the first entry on, rescale() counts the outputs entered instead of all there are.
    self->entered_.push_back(output);
    self->rescale();
}

void WaylandPlatform::on_surface_leave(void* data, wl_surface*, wl_output* output) {
    auto* self = static_cast<WaylandPlatform*>(data);
    std::erase(self->entered_, output);
    self->rescale();
}

void WaylandPlatform::prefer_fractional(int scale) {
    // In 120ths, so 150 is a scale of 1.25. The repaint leads to frame(), which sees another pixel
    // size and makes new buffers.
    if (scale > 0 && fractional_ != scale) {
        fractional_ = scale;
        push(DesktopEvent::Kind::repaint);
    }
}

void WaylandPlatform::on_output_done(void* data, wl_output*) {
    if (WaylandPlatform* window = static_cast<Output*>(data)->window) {
        window->rescale();
    }
}

// The surface is drawn for the densest output it is on; before it is on any, for the
// densest there is, so that the first picture is already sharp there.
void WaylandPlatform::rescale() {
    // With outputs at 1 and 2 and the surface on neither yet, this ends at 2; once it is on the
    // first alone, at 1.
    int scale = 1;
    for (const Output& output : outputs_) {
        const bool counts = entered_.empty() || std::find(entered_.begin(), entered_.end(),
                                                          output.proxy.get()) != entered_.end();
        if (output.proxy && counts) {
            scale = std::max(scale, output.scale);
        }
    }
    // Runs at each enter, leave and `done`, so a repaint is asked for just when the scale differs.
    if (scale != buffer_scale_) {
        buffer_scale_ = scale;
        push(DesktopEvent::Kind::repaint);
    }
}

void WaylandPlatform::on_configure(libdecor_frame* frame, libdecor_configuration* configuration,
                                   void* data) {
    auto* self = static_cast<WaylandPlatform*>(data);
    int width = 0;
    int height = 0;
    // The compositor may leave the size to the window. It then keeps the one it has, or at the
    // first configure takes the one that set_content_size() asked for.
    if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height) ||
        width <= 0 || height <= 0) {
        width = self->configured_ ? self->content_.width : self->wanted_.width;
        height = self->configured_ ? self->content_.height : self->wanted_.height;
    }
    // A window asked to be larger than any output shows no more of itself: it stays as
    // large as the largest.
    const Size largest = self->largest_output();
    // std::clamp() needs its low bound not above the high one, so the high one is raised to the
    // minimum where the outputs are smaller: a minimum of 800 with outputs 640 wide gives 800.
    const Size content{
        std::clamp(width, self->minimum_.width, std::max(self->minimum_.width, largest.width)),
        std::clamp(height, self->minimum_.height, std::max(self->minimum_.height, largest.height))};
    // This answers the configure with the size chosen, and is done even when nothing changed. The
    // state is ours to free.
    libdecor_state* state = libdecor_state_new(content.width, content.height);
    libdecor_frame_commit(frame, state, configuration);
    libdecor_state_free(state);
    // The first configure asks for a picture even at an unchanged size, since frame() gave none
    // before it.
    if (!self->configured_ || content != self->content_) {
        self->content_ = content;
        self->push(DesktopEvent::Kind::repaint);
    }
    self->configured_ = true;
}

void WaylandPlatform::on_close(libdecor_frame*, void* data) {
    static_cast<WaylandPlatform*>(data)->push(DesktopEvent::Kind::close);
}

void WaylandPlatform::on_commit(libdecor_frame*, void* data) {
    // libdecor has changed something that takes effect with the surface's next commit.
    wl_surface_commit(static_cast<WaylandPlatform*>(data)->surface_.get());
}

void WaylandPlatform::on_decor_error(libdecor*, libdecor_error, const char* message) {
    // Setting the reason is enough: the calls made from the loop test it and return. An earlier
    // reason stays.
    if (decorated != nullptr && !decorated->lost_) {
        decorated->lost_ = std::string("the Wayland compositor cannot show the window: ") +
                           (message ? message : "no reason given");
    }
}

Size WaylandPlatform::largest_output() const {
    Size largest;
    // A mode of 3840x2160 at scale 2 counts as 1920x1080. Width and height are compared apart:
    // 1920x1080 beside 1080x1920, both at scale 1, gives 1920x1920.
    for (const Output& output : outputs_) {
        if (output.proxy && output.pixels.width > 0) {
            largest.width = std::max(largest.width, output.pixels.width / output.scale);
            largest.height = std::max(largest.height, output.pixels.height / output.scale);
        }
    }
    return largest.width > 0 ? largest : kLargestUnknownOutput;
}

void WaylandPlatform::push(DesktopEvent::Kind kind, std::string keysym) {
    pending_.push_back({kind, std::move(keysym)});
}

void WaylandPlatform::set_title(const std::string& title) {
    libdecor_frame_set_title(frame_.get(), title.c_str());
}

void WaylandPlatform::set_content_size(Size size, Size minimum) {
    wanted_ = size;
    minimum_ = minimum;
    // Before the first configure size() answers with the game's wish; afterwards the size changes
    // in on_configure().
    if (!configured_) {
        content_ = size;
    }
    libdecor_frame_set_min_content_size(frame_.get(), minimum.width, minimum.height);
}

void WaylandPlatform::show() {
    // The frame is mapped once; a further call just flushes.
    if (!mapped_) {
        libdecor_frame_map(frame_.get());
        mapped_ = true;
    }
    flush();
}

// Why the connection broke, as libwayland tells it, the first time it is seen.
void WaylandPlatform::connection_broke() {
    if (!lost_) {
        const std::string error = connection_error(display_.get());
        lost_ = error.empty() ? "the Wayland compositor closed the connection" : error;
    }
}

void WaylandPlatform::flush() {
    if (lost_) {
        return;
    }
    // What reading during a frame commit or a tone queued, before the loop sleeps on the
    // descriptor, which no longer shows it.
    // A compositor that does not read now is no error: its requests wait in the buffer.
    if (wl_display_dispatch_pending(display_.get()) < 0 ||
        (wl_display_flush(display_.get()) < 0 && errno != EAGAIN && errno != EINTR)) {
        connection_broke();
    }
}

std::optional<Platform::Clock::time_point> WaylandPlatform::deadline() const {
    // Due at once: these events have left the socket already, so the descriptor would not wake the
    // loop for them.
    if (!pending_.empty()) {
        return Clock::now();
    }
    if (repeat_key_) {
        // This may lie in the past when the loop was held up, which makes the repeat due at once.
        return repeat_next_;
    }
    return std::nullopt;
}

void WaylandPlatform::take_events(std::deque<DesktopEvent>& into, std::size_t most, bool readable) {
    if (lost_) {
        return;
    }
    // Reading comes before the look at the repeat, so that a release among these events stops a
    // repeat that would otherwise fall due in this very call.
    if (readable && !dispatch_waiting(display_.get())) {
        connection_broke();
        return;
    }
    const auto now = Clock::now();
    // At 25 a second the next one is due 40 ms from now. A call that comes 200 ms late delivers
    // one repeat, not five.
    if (repeat_key_ && now >= repeat_next_) {
        deliver_key(*repeat_key_, true);
        // One repeat per interval, counted from now. Those made while the loop was held by a
        // tone wait in its queue, where all but the last of a run are dropped.
        repeat_next_ = now + std::chrono::microseconds(1000000 / std::max(1, repeat_rate_));
    }
    // A release has freed a buffer, so the frame that could not be given is asked for again, once.
    if (frame_owed_ && free_buffer() != nullptr) {
        frame_owed_ = false;
        push(DesktopEvent::Kind::retry);
    }
    // Oldest first. What exceeds `most` stays queued, and deadline() then answers with the present
    // moment.
    for (std::size_t taken = 0; taken < most && !pending_.empty(); ++taken) {
        into.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
}

Size WaylandPlatform::pixel_size() const {
    // 1366 logical pixels at 150/120 make 1707.5 and become 1708, since lround() takes halves away
    // from zero. At a whole scale of 2 they make 2732.
    if (fractional_ && viewport_) {
        return {static_cast<int>(
                    std::lround(content_.width * *fractional_ / double(kScaleDenominator))),
                static_cast<int>(
                    std::lround(content_.height * *fractional_ / double(kScaleDenominator)))};
    }
    return {content_.width * buffer_scale_, content_.height * buffer_scale_};
}

void WaylandPlatform::drop_buffers() {
    for (ShmBuffer& buffer : buffers_) {
        // Cairo's context goes before the surface it draws on, and the mapping after both, since
        // the surfaces point into it.
        buffer.cr.reset();
        buffer.surface.reset();
        buffer.buffer.reset();
        // A destroyed buffer's release no longer reaches its listener, so the flag is cleared
        // here.
        buffer.busy = false;
        buffer.data = nullptr;
        buffer.stale.reset(cairo_region_create());
    }
    if (mapping_ != nullptr) {
        munmap(mapping_, mapping_size_);
        mapping_ = nullptr;
    }
    latest_ = nullptr;
    target_ = nullptr;
    buffer_size_ = {};
}

bool WaylandPlatform::remake_buffers(Size pixels) {
    // Comes first because its munmap() needs the old `mapping_size_`, overwritten below. If a
    // later step fails, no buffers are left and `buffer_size_` is empty, so the next frame() tries
    // again.
    drop_buffers();
    // At 1600x900 a row takes 6400 bytes and a buffer 5760000. The second buffer starts at that
    // offset, in a mapping of twice the length.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, pixels.width);
    buffer_bytes_ = static_cast<std::size_t>(stride) * pixels.height;
    mapping_size_ = buffer_bytes_ * buffers_.size();
    const int fd = anonymous_file(mapping_size_);
    if (fd < 0) {
        return false;
    }
    // Shared, so that the compositor sees through its own mapping what is drawn here.
    void* memory = mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    mapping_ = static_cast<unsigned char*>(memory);
    wl_shm_pool* pool =
        wl_shm_create_pool(shm_.get(), fd, static_cast<std::int32_t>(mapping_size_));
    // libwayland has duplicated the descriptor for sending, and the mapping does not need it.
    close(fd);
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        ShmBuffer& buffer = buffers_[i];
        buffer.data = mapping_ + i * buffer_bytes_;
        // Cairo's RGB24 words are the compositor's XRGB8888.
        buffer.buffer.reset(
            wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * buffer_bytes_),
                                      pixels.width, pixels.height, stride, WL_SHM_FORMAT_XRGB8888));
        // The listener holds the buffer's address, which stays put in the array of a platform that
        // cannot be copied.
        wl_buffer_add_listener(buffer.buffer.get(), &kBufferListener, &buffer);
        buffer.surface.reset(cairo_image_surface_create_for_data(
            buffer.data, CAIRO_FORMAT_RGB24, pixels.width, pixels.height, stride));
        buffer.cr.reset(cairo_create(buffer.surface.get()));
    }
    // The buffers keep what they need of the pool.
    wl_shm_pool_destroy(pool);
    buffer_size_ = pixels;
    return true;
}

ShmBuffer* WaylandPlatform::free_buffer() {
    // The first free one in order, which may be the latest itself if it was released in time;
    // catch_up() then has nothing to copy.
    for (ShmBuffer& buffer : buffers_) {
        if (buffer.buffer && !buffer.busy) {
            return &buffer;
        }
    }
    return nullptr;
}

// Brings a buffer up to what the latest one shows, so that only the new changes need painting.
void WaylandPlatform::catch_up(ShmBuffer& buffer) {
    // The latest buffer lacks nothing, and before one was shown there is no source; frame()
    // reports that case as fresh.
    if (latest_ == nullptr || latest_ == &buffer) {
        return;
    }
    const int stride = cairo_image_surface_get_stride(buffer.surface.get());
    for (int i = 0; i < cairo_region_num_rectangles(buffer.stale.get()); ++i) {
        cairo_rectangle_int_t area;
        cairo_region_get_rectangle(buffer.stale.get(), i, &area);
        for (int y = area.y; y < area.y + area.height; ++y) {
            // Both buffers share size and stride, so one offset serves for source and target. A
            // pixel has four bytes: x 10, y 2 at a stride of 6400 is byte 12840.
            const std::size_t at = static_cast<std::size_t>(y) * stride + area.x * 4;
            std::memcpy(buffer.data + at, latest_->data + at,
                        static_cast<std::size_t>(area.width) * 4);
        }
    }
    // The copy went past Cairo, which must be told that the pixels changed.
    cairo_surface_mark_dirty(buffer.surface.get());
    buffer.stale.reset(cairo_region_create());
}

Platform::Frame WaylandPlatform::frame() {
    // Nothing may be put on the surface before the compositor has placed it.
    if (lost_ || !configured_) {
        return {};
    }
    const Size largest = largest_output();
    // Rounded up, so that the bound is not below the scale itself: 150 gives 2, 120 gives 1.
    const int most_scale = fractional_ && viewport_
                               ? (*fractional_ + kScaleDenominator - 1) / kScaleDenominator
                               : buffer_scale_;
    const Size pixels =
        frame_size_within(pixel_size(), {largest.width * most_scale, largest.height * most_scale});
    bool fresh = false;
    // A new content size, scale or limit shows here as another pixel size. New buffers hold
    // nothing of the old picture, so `fresh` tells the caller to paint it whole.
    if (pixels != buffer_size_) {
        if (!remake_buffers(pixels)) {
            return {};
        }
        fresh = true;
    }
    ShmBuffer* buffer = free_buffer();
    if (buffer == nullptr) {
        // Both are still on screen; the next release brings a retry.
        frame_owed_ = true;
        return {};
    }
    catch_up(*buffer);
    // Buffers made for an earlier frame that was not shown still hold no finished picture.
    if (latest_ == nullptr) {
        fresh = true;
    }
    target_ = buffer;
    return {buffer->cr.get(), pixels.width, pixels.height, fresh};
}

void WaylandPlatform::show_frame(const cairo_region_t* changed) {
    if (target_ == nullptr || lost_) {
        return;
    }
    ShmBuffer& buffer = *target_;
    target_ = nullptr;
    // Drawing that Cairo still holds back must reach memory before the compositor is told to read
    // it.
    cairo_surface_flush(buffer.surface.get());
    wl_surface* surface = surface_.get();
    wl_surface_attach(surface, buffer.buffer.get(), 0, 0);
    // With the viewport the buffer scale is 1 and the destination does the scaling: at 150/120 a
    // buffer of 1600x900 is shown at 1280x720. All this is pending state that the commit below
    // applies in one step.
    if (fractional_ && viewport_) {
        wl_surface_set_buffer_scale(surface, 1);
        if (viewport_size_ != content_) {
            wp_viewport_set_destination(viewport_.get(), content_.width, content_.height);
            viewport_size_ = content_;
        }
    } else {
        wl_surface_set_buffer_scale(surface, buffer_scale_);
    }
    // Damage is given in buffer pixels, the units of `changed`.
    for (int i = 0; i < cairo_region_num_rectangles(changed); ++i) {
        cairo_rectangle_int_t area;
        cairo_region_get_rectangle(changed, i, &area);
        wl_surface_damage_buffer(surface, area.x, area.y, area.width, area.height);
    }
    wl_surface_commit(surface);
    buffer.busy = true;
    // The other buffer lacks these areas. If A is shown with R1, B is stale by R1; B then copies
    // R1, is painted and shown with R2, and A is stale by R2. What was painted but left out of
    // `changed` would be missing from the next picture.
    for (ShmBuffer& other : buffers_) {
        if (&other != &buffer) {
            cairo_region_union(other.stale.get(), changed);
        }
    }
    latest_ = &buffer;
    flush();
}

std::uint32_t WaylandPlatform::pixel_shown(int x, int y) const {
    // Outside the picture, or before there is one, the answer is 0, the same as for black.
    if (latest_ == nullptr || x < 0 || y < 0 || x >= buffer_size_.width ||
        y >= buffer_size_.height) {
        return 0;
    }
    const int stride = cairo_image_surface_get_stride(latest_->surface.get());
    std::uint32_t word = 0;
    // Read as a word in the machine's own byte order, as Cairo's format defines it. The top byte
    // carries no colour and is masked off.
    std::memcpy(&word, latest_->data + static_cast<std::size_t>(y) * stride + x * 4, sizeof word);
    return word & 0xffffff;
}

}  // namespace

std::unique_ptr<Platform> open_wayland_platform(const std::string& application_id,
                                                std::string& why_not) {
    // Set before connecting, so that what libwayland says of a failed attempt is already kept for
    // the reason below.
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
    // The platform takes the display over, so if its constructor throws, unwinding closes the
    // connection. A WindowError becomes a null result with its reason; other exceptions go on to
    // the caller.
    try {
        return std::make_unique<WaylandPlatform>(std::move(display), application_id);
    } catch (const WindowError& error) {
        why_not = error.what();
        return nullptr;
    }
}

}  // namespace toolkit
