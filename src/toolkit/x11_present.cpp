/*
 * Lets cairo draw into memory that an XImage shares, and copies chosen rectangles of it to the X11
 * window behind an SDL window. Windows are accepted only when the server reads cairo's pixel words
 * unchanged, so nothing is converted on the way. A canvas must be obtained before anything can be
 * shown, as that step creates the surface, its context and the image together. Display and window
 * are borrowed from SDL and must outlive the presenter, whose destructor still uses the display.
 */
#include "toolkit/x11_present.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "toolkit/cairo_handles.hpp"

namespace toolkit {

struct X11Presenter::Connection {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    CairoSurfacePtr pixels;
    CairoPtr cr;
    XImage* image = nullptr;
};

namespace {

// Cairo keeps RGB24 pixels as native 32-bit words 0x00RRGGBB; the server must read the same.
// SDL prefers a DirectColor visual where there is one and gives it an identity colour ramp, so
// raw pixels mean the same there as on TrueColor.
bool takes_cairo_pixels(Display* display, const XWindowAttributes& attributes) {
    const Visual* visual = attributes.visual;
    // Matching masks are not enough: a little-endian host stores 0x00RRGGBB as bytes BB GG RR 00,
    // which a server reading MSBFirst would take for another colour.
    const bool host_lsb = std::endian::native == std::endian::little;
    return (attributes.depth == 24 || attributes.depth == 32) && visual != nullptr &&
           (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
           visual->red_mask == 0xff0000 && visual->green_mask == 0x00ff00 &&
           visual->blue_mask == 0x0000ff &&
           ImageByteOrder(display) == (host_lsb ? LSBFirst : MSBFirst);
}

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    auto connection = std::make_unique<Connection>();
    connection->display = info.info.x11.display;
    connection->window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(connection->display, connection->window, &attributes) ||
        !takes_cairo_pixels(connection->display, attributes)) {
        return nullptr;
    }
    connection->visual = attributes.visual;
    connection->depth = attributes.depth;
    connection->gc = XCreateGC(connection->display, connection->window, 0, nullptr);
    if (connection->gc == nullptr) {
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<X11Presenter>(new X11Presenter(std::move(connection)));
}

X11Presenter::X11Presenter(std::unique_ptr<Connection> connection) : x11_(std::move(connection)) {}

X11Presenter::~X11Presenter() {
    drop_buffer();
    XFreeGC(x11_->display, x11_->gc);
}

// Does nothing when no buffer exists. The image goes before the surface, whose memory it points
// into.
void X11Presenter::drop_buffer() {
    if (x11_->image != nullptr) {
        // The pixels belong to cairo; the image only borrowed them.
        x11_->image->data = nullptr;
        XDestroyImage(x11_->image);
        x11_->image = nullptr;
    }
    x11_->cr.reset();
    x11_->pixels.reset();
}

// An unchanged size returns the same context with its picture intact. `resized` is also true when
// a new buffer fails and null comes back.
cairo_t* X11Presenter::canvas_for(int width, int height, bool& resized) {
    resized = false;
    if (x11_->pixels && cairo_image_surface_get_width(x11_->pixels.get()) == width &&
        cairo_image_surface_get_height(x11_->pixels.get()) == height) {
        return x11_->cr.get();
    }
    resized = true;
    drop_buffer();
    CairoSurfacePtr pixels(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    // Cairo chose the row length, so its stride is passed on rather than left to Xlib to work out.
    x11_->image =
        XCreateImage(x11_->display, x11_->visual, static_cast<unsigned>(x11_->depth), ZPixmap, 0,
                     reinterpret_cast<char*>(cairo_image_surface_get_data(pixels.get())),
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                     cairo_image_surface_get_stride(pixels.get()));
    if (x11_->image == nullptr) {
        return nullptr;
    }
    x11_->cr.reset(cairo_create(pixels.get()));
    // Stored only once the image exists, so after a failure the next call tries again. Moving the
    // handle leaves the pixels where the image points.
    x11_->pixels = std::move(pixels);
    return x11_->cr.get();
}

double X11Presenter::desktop_scale() const {
    const char* resources = XResourceManagerString(x11_->display);
    if (resources == nullptr) {
        return 1.0;
    }
    const std::string_view all(resources);
    const auto at = all.find("Xft.dpi:");
    if (at == std::string_view::npos || (at > 0 && all[at - 1] != '\n')) {
        return 1.0;
    }
    // The copy ends the text for atof, which skips leading blanks and stops at the line's end;
    // text without a number gives 0.
    const double dpi = std::atof(std::string(all.substr(at + 8, 16)).c_str());
    // Quarter steps, as desktops offer them; anything odd is ignored rather than trusted.
    const double scale = std::round(dpi / 96.0 * 4.0) / 4.0;
    // 110 dpi gives 4.58 quarters, rounded to 5, so 1.25; 80 dpi gives 0.75 and falls back to 1.
    return (scale >= 1.0 && scale <= 4.0) ? scale : 1.0;
}

void X11Presenter::show(const cairo_region_t* changed) {
    if (x11_->image == nullptr || changed == nullptr) {
        return;
    }
    // Cairo must finish pending drawing before Xlib reads the memory directly.
    cairo_surface_flush(x11_->pixels.get());
    for (int i = 0; i < cairo_region_num_rectangles(changed); ++i) {
        cairo_rectangle_int_t area;
        cairo_region_get_rectangle(changed, i, &area);
        XPutImage(x11_->display, x11_->window, x11_->gc, x11_->image, area.x, area.y, area.x,
                  area.y, static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    }
    // XPutImage copies the pixels into the request, so the buffer is free again at once and
    // nothing needs to wait for the server.
    XFlush(x11_->display);
}

}  // namespace toolkit
