// The window on an X server, on Xlib alone: the window (what the desktop reads of it is in
// x11_properties.cpp), keys by X's own keysyms, the desktop's scale from Xft.dpi, and the
// picture's changed rectangles sent with XPutImage and a flush, on a screen of any depth.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "toolkit/frames/pixels.hpp"
#include "toolkit/system/posix/end_signals.hpp"
#include "toolkit/system/posix/handle_owners.hpp"
#include "toolkit/window/key_names.hpp"
#include "toolkit/window/platform.hpp"
#include "toolkit/window/x11/x11_pixels.hpp"
#include "toolkit/window/x11/x11_platform.hpp"
#include "toolkit/window/x11/x11_properties.hpp"
#include "toolkit/window/x11/x11_server.hpp"

namespace toolkit::x11 {

namespace {

using x11::DisplayPtr;
using x11::open_display_within;
using x11::true_colour_visual;
using x11::xft_scale;

class X11Platform final : public Platform {
  public:
    explicit X11Platform(const Application& application);
    ~X11Platform() override;
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

    void set_title(const std::string& title) override;
    void set_icon(const Pixels& icon) override;
    void set_content_size(Size size, Size minimum) override;
    Size size() const override { return size_; }
    void show() override;

    void wait(int timeout_ms) override;
    bool end_requested() const override { return posix::EndSignals::arrived(); }
    bool focused() const override { return focused_; }
    std::optional<std::string> lost() const override { return lost_; }

    Frame frame() override;
    void show_frame(const Region& changed) override;
    void connection_broke() {
        lost_ =
            "the X server " + std::string(DisplayString(display_.get())) + " closed the connection";
    }

  private:
    ::Window create_window(std::uint32_t background);
    Atom atom(const char* name) const { return XInternAtom(display_.get(), name, False); }
    void set_properties(const Application& application);
    void flush();
    void read_events() override {
        // Each read is a system call; one just made by wait() has seen all there was.
        if (!std::exchange(read_in_wait_, false)) {
            read_from_server(true);
        }
    }
    void read_from_server(bool readable);
    void translate(XEvent& event);
    Size screen_size() const;
    XImage* make_image(int width, int height);
    void drop_frame();

    DisplayPtr display_;
    int screen_;
    XVisualInfo visual_;
    Colormap colormap_ = 0;
    ::Window window_ = 0;
    GC gc_ = nullptr;
    Atom delete_window_ = 0;
    std::optional<PixelConversion> conversion_;
    Size size_{1, 1};
    std::optional<std::string> lost_;
    bool events_waiting_ = false;
    bool read_in_wait_ = false;
    std::set<unsigned> held_;
    // Until a window manager says otherwise: without one, X gives the focus to no window.
    bool focused_ = true;
    // Worked out at the first key of each keymap.
    std::optional<std::optional<int>> latin_group_;

    PixelBuffer buffer_;
    std::vector<char> converted_;
    XImage* image_ = nullptr;
};

// Xlib tells of a connection that broke through a process-wide handler.
using DisplayOwners = HandleOwners<Display, X11Platform>;

int on_connection_broken(Display* display) {
    if (X11Platform* platform = DisplayOwners::all().owner_of(display)) {
        platform->connection_broke();
    }
    return 0;
}

X11Platform::X11Platform(const Application& application)
    : display_(open_display_within(kConnectBound)),
      screen_(DefaultScreen(display_.get())),
      visual_(true_colour_visual(display_.get(), screen_)) {
    DisplayOwners::all().attach(display_.get(), this);
    go_on_after_errors(display_.get(), on_connection_broken);
    if (!takes_frame_pixels(display_.get(), visual_)) {
        conversion_.emplace(visual_);
    }
    window_ = create_window(word_of(Colour::parse(application.background)));
    gc_ = XCreateGC(display_.get(), window_, 0, nullptr);
    set_properties(application);
    // A held key then repeats as presses alone, with no release between, so a repeat can be
    // told from a press; a server without it sends pairs, all taken as presses.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display_.get(), True, &detectable);
}

X11Platform::~X11Platform() {
    drop_frame();
    DisplayOwners::all().detach(this);
    // Freed on our side also when the server is gone: Xlib sends nothing then.
    XFreeGC(display_.get(), gc_);
    if (lost_) {
        return;
    }
    XDestroyWindow(display_.get(), window_);
    if (colormap_ != 0) {
        XFreeColormap(display_.get(), colormap_);
    }
}

::Window X11Platform::create_window(std::uint32_t background) {
    Display* display = display_.get();
    const ::Window root = RootWindow(display, screen_);
    XSetWindowAttributes attributes{};
    unsigned long mask = CWEventMask | CWBorderPixel | CWBackPixel;
    attributes.event_mask =
        KeyPressMask | KeyReleaseMask | FocusChangeMask | ExposureMask | StructureNotifyMask;
    attributes.border_pixel = 0;
    // The picture's own background, so the first moment and any margin look as it does.
    attributes.background_pixel = conversion_ ? conversion_->pixel(background) : background;
    if (visual_.visual != DefaultVisual(display, screen_)) {
        colormap_ = XCreateColormap(display, root, visual_.visual, AllocNone);
        attributes.colormap = colormap_;
        mask |= CWColormap;
    }
    return XCreateWindow(display, root, 0, 0, 1, 1, 0, visual_.depth, InputOutput, visual_.visual,
                         mask, &attributes);
}

void X11Platform::set_properties(const Application& application) {
    delete_window_ = set_identity(display_.get(), window_, application);
}

void X11Platform::set_title(const std::string& title) {
    x11::set_title(display_.get(), window_, title);
}

void X11Platform::set_icon(const Pixels& icon) {
    x11::set_icon(display_.get(), window_, icon);
}

void X11Platform::set_content_size(Size size, Size minimum) {
    // On a desktop scaled up for a dense screen the picture starts as large as everything else.
    const double scale = xft_scale(display_.get());
    size_ = {static_cast<int>(size.width * scale), static_cast<int>(size.height * scale)};
    place_centred(
        display_.get(), window_, size_,
        {static_cast<int>(minimum.width * scale), static_cast<int>(minimum.height * scale)},
        screen_size());
}

Size X11Platform::screen_size() const {
    return {DisplayWidth(display_.get(), screen_), DisplayHeight(display_.get(), screen_)};
}

void X11Platform::show() {
    XMapRaised(display_.get(), window_);
    XFlush(display_.get());
}

void X11Platform::flush() {
    if (lost_) {
        return;
    }
    XFlush(display_.get());
    // Writing may have read what the server sent meanwhile; it waits in Xlib's queue, where
    // the descriptor no longer shows it.
    events_waiting_ = !lost_ && XEventsQueued(display_.get(), QueuedAlready) > 0;
}

void X11Platform::wait(int timeout_ms) {
    flush();
    if (lost_) {
        return;
    }
    const bool soon = events_waiting_ || events_arrived();
    const bool readable =
        posix::EndSignals::wait_for(ConnectionNumber(display_.get()), soon ? 0 : timeout_ms);
    read_from_server(readable);
    read_in_wait_ = true;
}

// Only what one read brought: a flood of events waits in the socket, not in memory.
void X11Platform::read_from_server(bool readable) {
    events_waiting_ = false;
    if (lost_) {
        return;
    }
    Display* display = display_.get();
    for (int available = XEventsQueued(display, readable ? QueuedAfterReading : QueuedAlready);
         available > 0 && !lost_; --available) {
        XEvent event;
        XNextEvent(display, &event);
        translate(event);
    }
}

void X11Platform::translate(XEvent& event) {
    Input& into = input();
    switch (event.type) {
        case KeyPress: {
            const bool repeat = !held_.insert(event.xkey.keycode).second;
            const KeySym keysym = x11::key_symbol(event.xkey, latin_group_);
            if (const char* name = XKeysymToString(keysym); keysym != NoSymbol && name) {
                into.key(name, repeat);
            }
            break;
        }
        case KeyRelease:
            held_.erase(event.xkey.keycode);
            break;
        case FocusOut:
            // Keys let go elsewhere send their release there.
            held_.clear();
            // A grab (a window manager's Alt+Tab) only borrows the keys for a while.
            focused_ = focused_ && event.xfocus.mode == NotifyGrab;
            break;
        case FocusIn:
            focused_ = focused_ || event.xfocus.mode != NotifyUngrab;
            break;
        case Expose:
            if (event.xexpose.count == 0) {
                into.repaint();
            }
            break;
        case ConfigureNotify: {
            const Size now{event.xconfigure.width, event.xconfigure.height};
            if (now != size_) {
                size_ = now;
                into.repaint();
            }
            break;
        }
        case ClientMessage:
            if (event.xclient.format == 32 &&
                static_cast<Atom>(event.xclient.data.l[0]) == delete_window_) {
                into.close();
            }
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            latin_group_.reset();
            break;
        default:
            break;
    }
}

Frame X11Platform::frame() {
    if (lost_) {
        return {};
    }
    const Size size = frame_size_within(size_, screen_size());
    if (buffer_.has_size(size.width, size.height)) {
        return {buffer_.pixels(), false};
    }
    drop_frame();
    if (!buffer_.remake(size.width, size.height)) {
        return {};
    }
    image_ = make_image(size.width, size.height);
    if (image_ == nullptr) {
        buffer_.drop();
        return {};
    }
    return {buffer_.pixels(), true};
}

XImage* X11Platform::make_image(int width, int height) {
    Display* display = display_.get();
    const auto depth = static_cast<unsigned>(visual_.depth);
    if (!conversion_) {
        // The server reads the frame's own pixels.
        const Pixels pixels = buffer_.pixels();
        return XCreateImage(display, visual_.visual, depth, ZPixmap, 0,
                            reinterpret_cast<char*>(pixels.words), static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 32, pixels.stride * 4);
    }
    // Pixels of the window's own format, filled from the frame before they go out.
    XImage* image =
        XCreateImage(display, visual_.visual, depth, ZPixmap, 0, nullptr,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image == nullptr) {
        return nullptr;
    }
    converted_.assign(static_cast<std::size_t>(image->bytes_per_line) * height, 0);
    image->data = converted_.data();
    // Written in this machine's order; Xlib swaps on the way if the server wants another.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image;
}

void X11Platform::show_frame(const Region& changed) {
    if (image_ == nullptr || lost_) {
        return;
    }
    for (const PixelRect& area : changed.areas()) {
        if (conversion_) {
            conversion_->convert(buffer_.pixels(), area, image_);
        }
        XPutImage(display_.get(), window_, gc_, image_, area.x, area.y, area.x, area.y,
                  static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    }
    // XPutImage copies the pixels into the request, so the frame is free again at once and
    // nothing needs to wait for the server. The requests go out with the flush before the loop
    // sleeps, which reads what the server sent as well: a flush here would read it twice.
}

void X11Platform::drop_frame() {
    if (image_ != nullptr) {
        // The pixels are the frame's; the image only borrowed them.
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
    }
    buffer_.drop();
}

}  // namespace

std::unique_ptr<Platform> open_platform(const Application& application) {
    return std::make_unique<X11Platform>(application);
}

}  // namespace toolkit::x11
