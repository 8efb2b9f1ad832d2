#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "toolkit/cairo_handles.hpp"

namespace toolkit {

// A window's picture kept in memory as cairo's RGB24 words, 0x00RRGGBB, made anew for each
// size: what the X11 and in-memory windows paint into.
class FrameBuffer {
  public:
    bool has_size(int width, int height) const {
        return pixels_ && cairo_image_surface_get_width(pixels_.get()) == width &&
               cairo_image_surface_get_height(pixels_.get()) == height;
    }

    // A blank buffer of this size; false, and no buffer, when there is no memory for it.
    bool remake(int width, int height) {
        drop();
        CairoSurfacePtr pixels(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) {
            return false;
        }
        cr_.reset(cairo_create(pixels.get()));
        pixels_ = std::move(pixels);
        return true;
    }

    void drop() {
        cr_.reset();
        pixels_.reset();
    }

    explicit operator bool() const { return pixels_ != nullptr; }
    cairo_t* cr() const { return cr_.get(); }
    cairo_surface_t* surface() const { return pixels_.get(); }
    unsigned char* data() const { return cairo_image_surface_get_data(pixels_.get()); }
    int stride() const { return cairo_image_surface_get_stride(pixels_.get()); }

    std::uint32_t word(int x, int y) const {
        std::uint32_t word = 0;
        std::memcpy(&word, data() + y * stride() + x * 4, sizeof word);
        return word;
    }

    // The colour at a pixel, 0xRRGGBB; 0 outside the buffer, or when there is none.
    std::uint32_t rgb_at(int x, int y) const {
        const bool inside = pixels_ && x >= 0 && y >= 0 &&
                            x < cairo_image_surface_get_width(pixels_.get()) &&
                            y < cairo_image_surface_get_height(pixels_.get());
        return inside ? word(x, y) & 0xffffff : 0;
    }

  private:
    CairoSurfacePtr pixels_;
    CairoPtr cr_;
};

}  // namespace toolkit
