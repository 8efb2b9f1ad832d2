// Puts the window's picture on screen through SDL's window surface, where no other way does.
#include <cstring>
#include <vector>

#include "toolkit/cairo_handles.hpp"
#include "toolkit/presenter.hpp"
#include "toolkit/window.hpp"

namespace toolkit {

namespace {

bool cairo_can_use(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

class SdlSurfacePresenter final : public Presenter {
  public:
    explicit SdlSurfacePresenter(SDL_Window* window) : window_(window) {}

    // SDL's surface has the size SDL gives it, whatever the window's size in pixels.
    Frame frame(int, int) override {
        // SDL replaces the surface after a resize; the old pixels are gone with it.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) {
            return {};
        }
        bool fresh = false;
        if (!cr_ || !still_bound(surface)) {
            fresh = true;
            if (!bind(surface)) {
                return {};
            }
        }
        return {cr_.get(), surface->w, surface->h, fresh};
    }

    void show(const cairo_region_t* changed) override {
        if (!cr_) {
            return;
        }
        cairo_surface_flush(pixels_.get());
        if (converting_) {
            SDL_ConvertPixels(bound_->w, bound_->h, SDL_PIXELFORMAT_RGB888,
                              cairo_image_surface_get_data(pixels_.get()),
                              cairo_image_surface_get_stride(pixels_.get()), bound_->format->format,
                              bound_->pixels, bound_->pitch);
        }
        const int pieces = cairo_region_num_rectangles(changed);
        rects_.resize(static_cast<std::size_t>(pieces));
        for (int i = 0; i < pieces; ++i) {
            cairo_rectangle_int_t area;
            cairo_region_get_rectangle(changed, i, &area);
            rects_[static_cast<std::size_t>(i)] = {area.x, area.y, area.width, area.height};
        }
        if (pieces > 0) {
            SDL_UpdateWindowSurfaceRects(window_, rects_.data(), pieces);
        }
    }

    std::uint32_t pixel_shown(int x, int y) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
            return 0;
        }
        const int bytes = surface->format->BytesPerPixel;
        Uint32 pixel = 0;
        std::memcpy(&pixel,
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes,
                    static_cast<std::size_t>(bytes));
        Uint8 red = 0, green = 0, blue = 0;
        SDL_GetRGB(pixel, surface->format, &red, &green, &blue);
        return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
    }

  private:
    // A surface made anew may come back at an address seen before; what cairo was given
    // still holds only if all of it is the same.
    bool still_bound(const SDL_Surface* surface) const {
        return surface == bound_ && surface->pixels == bound_pixels_ &&
               surface->w == cairo_image_surface_get_width(pixels_.get()) &&
               surface->h == cairo_image_surface_get_height(pixels_.get()) &&
               surface->pitch == bound_pitch_;
    }

    bool bind(SDL_Surface* surface) {
        cr_.reset();
        pixels_.reset();
        bound_ = surface;
        bound_pixels_ = surface->pixels;
        bound_pitch_ = surface->pitch;
        converting_ = !cairo_can_use(surface);
        if (converting_) {
            // An unusual window format: paint aside and let SDL convert the pixels.
            pixels_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface->w, surface->h));
        } else {
            pixels_.reset(cairo_image_surface_create_for_data(
                static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->w,
                surface->h, surface->pitch));
        }
        if (cairo_surface_status(pixels_.get()) != CAIRO_STATUS_SUCCESS) {
            pixels_.reset();
            return false;
        }
        cr_.reset(cairo_create(pixels_.get()));
        return true;
    }

    SDL_Window* window_;
    SDL_Surface* bound_ = nullptr;
    const void* bound_pixels_ = nullptr;
    int bound_pitch_ = 0;
    bool converting_ = false;
    CairoSurfacePtr pixels_;
    CairoPtr cr_;
    std::vector<SDL_Rect> rects_;
};

}  // namespace

std::unique_ptr<Presenter> open_sdl_surface_presenter(SDL_Window* window) {
    if (SDL_GetWindowSurface(window) == nullptr) {
        throw WindowError(SDL_GetError());
    }
    return std::make_unique<SdlSurfacePresenter>(window);
}

}  // namespace toolkit
