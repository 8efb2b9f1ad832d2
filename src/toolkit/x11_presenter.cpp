// Puts the window's picture on an X11 display directly: the changed rectangles go out with
// XPutImage and a flush, without the round trip that SDL's window surface makes for every
// frame, so a tick wakes the game once rather than twice.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstring>

#include "toolkit/cairo_handles.hpp"
#include "toolkit/presenter.hpp"

namespace toolkit {

namespace {

// Cairo keeps RGB24 pixels as native 32-bit words 0x00RRGGBB; the server must read the same.
// SDL prefers a DirectColor visual where there is one and gives it an identity colour ramp, so
// raw pixels mean the same there as on TrueColor.
bool takes_cairo_pixels(Display* display, const XWindowAttributes& attributes) {
    const Visual* visual = attributes.visual;
    const bool host_lsb = std::endian::native == std::endian::little;
    return (attributes.depth == 24 || attributes.depth == 32) && visual != nullptr &&
           (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
           visual->red_mask == 0xff0000 && visual->green_mask == 0x00ff00 &&
           visual->blue_mask == 0x0000ff &&
           ImageByteOrder(display) == (host_lsb ? LSBFirst : MSBFirst);
}

class X11Presenter final : public Presenter {
  public:
    X11Presenter(Display* display, ::Window window, const XWindowAttributes& attributes, GC gc)
        : display_(display),
          window_(window),
          visual_(attributes.visual),
          depth_(attributes.depth),
          gc_(gc) {}
    ~X11Presenter() override {
        drop_frame();
        XFreeGC(display_, gc_);
    }
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    cairo_t* frame(int width, int height, bool& fresh) override {
        fresh = false;
        if (pixels_ && cairo_image_surface_get_width(pixels_.get()) == width &&
            cairo_image_surface_get_height(pixels_.get()) == height) {
            return cr_.get();
        }
        fresh = true;
        drop_frame();
        CairoSurfacePtr pixels(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) {
            return nullptr;
        }
        image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                              reinterpret_cast<char*>(cairo_image_surface_get_data(pixels.get())),
                              static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                              cairo_image_surface_get_stride(pixels.get()));
        if (image_ == nullptr) {
            return nullptr;
        }
        cr_.reset(cairo_create(pixels.get()));
        pixels_ = std::move(pixels);
        return cr_.get();
    }

    void show(const cairo_region_t* changed) override {
        if (image_ == nullptr) {
            return;
        }
        cairo_surface_flush(pixels_.get());
        for (int i = 0; i < cairo_region_num_rectangles(changed); ++i) {
            cairo_rectangle_int_t area;
            cairo_region_get_rectangle(changed, i, &area);
            XPutImage(display_, window_, gc_, image_, area.x, area.y, area.x, area.y,
                      static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
        }
        // XPutImage copies the pixels into the request, so the frame is free again at once and
        // nothing needs to wait for the server.
        XFlush(display_);
    }

    std::uint32_t pixel_shown(int x, int y) override {
        if (!pixels_) {
            return 0;
        }
        std::uint32_t pixel = 0;
        std::memcpy(&pixel,
                    cairo_image_surface_get_data(pixels_.get()) +
                        y * cairo_image_surface_get_stride(pixels_.get()) + x * 4,
                    sizeof pixel);
        return pixel & 0xffffff;
    }

  private:
    void drop_frame() {
        if (image_ != nullptr) {
            // The pixels belong to cairo; the image only borrowed them.
            image_->data = nullptr;
            XDestroyImage(image_);
            image_ = nullptr;
        }
        cr_.reset();
        pixels_.reset();
    }

    Display* display_;
    ::Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    CairoSurfacePtr pixels_;
    CairoPtr cr_;
    XImage* image_ = nullptr;
};

}  // namespace

std::unique_ptr<Presenter> open_x11_presenter(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    Display* display = info.info.x11.display;
    const ::Window x_window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, x_window, &attributes) ||
        !takes_cairo_pixels(display, attributes)) {
        return nullptr;
    }
    GC gc = XCreateGC(display, x_window, 0, nullptr);
    if (gc == nullptr) {
        return nullptr;
    }
    return std::make_unique<X11Presenter>(display, x_window, attributes, gc);
}

}  // namespace toolkit
