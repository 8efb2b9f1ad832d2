// Puts the window's picture on an X11 display directly: the changed rectangles go out with
// XPutImage and a flush, without the round trip that SDL's window surface makes for every
// frame, so a tick wakes the game once rather than twice. It serves every visual an X server
// offers, converting the pixels where the server does not read cairo's.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "toolkit/frame_buffer.hpp"
#include "toolkit/presenter.hpp"

namespace toolkit {

namespace {

// Cairo keeps RGB24 pixels as native 32-bit words 0x00RRGGBB; where the server reads the same
// the frame goes out as it is. SDL prefers a DirectColor visual where there is one and gives
// it an identity colour ramp, so raw pixels mean the same there as on TrueColor.
bool takes_cairo_pixels(Display* display, const XWindowAttributes& attributes) {
    const Visual* visual = attributes.visual;
    const bool host_lsb = std::endian::native == std::endian::little;
    return (attributes.depth == 24 || attributes.depth == 32) &&
           (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
           visual->red_mask == 0xff0000 && visual->green_mask == 0x00ff00 &&
           visual->blue_mask == 0x0000ff &&
           ImageByteOrder(display) == (host_lsb ? LSBFirst : MSBFirst);
}

// How an 8-bit channel lands in a pixel whose channel has these bits.
std::array<unsigned long, 256> channel_table(unsigned long mask) {
    std::array<unsigned long, 256> table{};
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    for (unsigned value = 0; value < 256; ++value) {
        table[value] = ((value * top + 127) / 255) << shift;
    }
    return table;
}

// Turns the frame's 0x00RRGGBB words into the pixels of any other visual, channels moved and
// narrowed: 30-, 16-, 15- and 8-bit screens. SDL itself opens windows on TrueColor and
// DirectColor visuals only, so those are all there is to serve.
class PixelConversion {
  public:
    static std::unique_ptr<PixelConversion> for_visual(const Visual* visual) {
        if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
            return nullptr;
        }
        auto conversion = std::make_unique<PixelConversion>();
        conversion->red_ = channel_table(visual->red_mask);
        conversion->green_ = channel_table(visual->green_mask);
        conversion->blue_ = channel_table(visual->blue_mask);
        return conversion;
    }

    unsigned long pixel(std::uint32_t rgb) const {
        return red_[(rgb >> 16) & 0xff] | green_[(rgb >> 8) & 0xff] | blue_[rgb & 0xff];
    }

  private:
    std::array<unsigned long, 256> red_{};
    std::array<unsigned long, 256> green_{};
    std::array<unsigned long, 256> blue_{};
};

class X11Presenter final : public Presenter {
  public:
    X11Presenter(Display* display, ::Window window, const XWindowAttributes& attributes, GC gc,
                 std::unique_ptr<PixelConversion> conversion)
        : display_(display),
          window_(window),
          visual_(attributes.visual),
          depth_(attributes.depth),
          gc_(gc),
          conversion_(std::move(conversion)) {}
    ~X11Presenter() override {
        drop_frame();
        XFreeGC(display_, gc_);
    }
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    Frame frame(int width, int height) override {
        if (buffer_.has_size(width, height)) {
            return {buffer_.cr(), width, height, false};
        }
        drop_frame();
        if (!buffer_.remake(width, height)) {
            return {};
        }
        image_ = conversion_ ? converted_image(width, height) : shared_image();
        if (image_ == nullptr) {
            buffer_.drop();
            return {};
        }
        return {buffer_.cr(), width, height, true};
    }

    void show(const cairo_region_t* changed) override {
        if (image_ == nullptr) {
            return;
        }
        cairo_surface_flush(buffer_.surface());
        for (int i = 0; i < cairo_region_num_rectangles(changed); ++i) {
            cairo_rectangle_int_t area;
            cairo_region_get_rectangle(changed, i, &area);
            if (conversion_) {
                convert(area);
            }
            XPutImage(display_, window_, gc_, image_, area.x, area.y, area.x, area.y,
                      static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
        }
        // XPutImage copies the pixels into the request, so the frame is free again at once and
        // nothing needs to wait for the server.
        XFlush(display_);
    }

    std::uint32_t pixel_shown(int x, int y) override { return buffer_.rgb_at(x, y); }

  private:
    // The server reads cairo's own pixels.
    XImage* shared_image() const {
        return XCreateImage(
            display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
            reinterpret_cast<char*>(buffer_.data()),
            static_cast<unsigned>(cairo_image_surface_get_width(buffer_.surface())),
            static_cast<unsigned>(cairo_image_surface_get_height(buffer_.surface())), 32,
            buffer_.stride());
    }

    // Pixels of the window's own format, filled from the frame before they go out.
    XImage* converted_image(int width, int height) {
        XImage* image =
            XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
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

    void convert(const cairo_rectangle_int_t& area) {
        for (int y = area.y; y < area.y + area.height; ++y) {
            char* row = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
            for (int x = area.x; x < area.x + area.width; ++x) {
                const unsigned long pixel = conversion_->pixel(buffer_.word(x, y));
                switch (image_->bits_per_pixel) {
                    case 32: {
                        const auto value = static_cast<std::uint32_t>(pixel);
                        std::memcpy(row + x * 4, &value, 4);
                        break;
                    }
                    case 16: {
                        const auto value = static_cast<std::uint16_t>(pixel);
                        std::memcpy(row + x * 2, &value, 2);
                        break;
                    }
                    case 8:
                        row[x] = static_cast<char>(pixel);
                        break;
                    default:
                        XPutPixel(image_, x, y, pixel);
                        break;
                }
            }
        }
    }

    void drop_frame() {
        if (image_ != nullptr) {
            // The pixels belong to cairo or to us; the image only borrowed them.
            image_->data = nullptr;
            XDestroyImage(image_);
            image_ = nullptr;
        }
        buffer_.drop();
    }

    Display* display_;
    ::Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    std::unique_ptr<PixelConversion> conversion_;
    std::vector<char> converted_;
    FrameBuffer buffer_;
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
    if (!XGetWindowAttributes(display, x_window, &attributes) || attributes.visual == nullptr) {
        return nullptr;
    }
    std::unique_ptr<PixelConversion> conversion;
    if (!takes_cairo_pixels(display, attributes)) {
        conversion = PixelConversion::for_visual(attributes.visual);
        if (!conversion) {
            return nullptr;
        }
    }
    GC gc = XCreateGC(display, x_window, 0, nullptr);
    if (gc == nullptr) {
        return nullptr;
    }
    return std::make_unique<X11Presenter>(display, x_window, attributes, gc, std::move(conversion));
}

}  // namespace toolkit
