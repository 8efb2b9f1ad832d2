// Puts the window's picture on screen through SDL's renderer, which draws with GLES: the way
// on Wayland, where SDL has no window surface of its own. The picture is kept at the window's
// size in pixels, so it stays sharp on an output scaled by a whole number.
#include <cstring>
#include <memory>

#include "toolkit/cairo_handles.hpp"
#include "toolkit/presenter.hpp"
#include "toolkit/window.hpp"

namespace toolkit {

namespace {

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

class SdlRendererPresenter final : public Presenter {
  public:
    explicit SdlRendererPresenter(RendererPtr renderer) : renderer_(std::move(renderer)) {}

    Frame frame(int width, int height) override {
        if (pixels_ && cairo_image_surface_get_width(pixels_.get()) == width &&
            cairo_image_surface_get_height(pixels_.get()) == height) {
            return {cr_.get(), width, height, false};
        }
        cr_.reset();
        pixels_.reset();
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!texture_) {
            return {};
        }
        pixels_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        if (cairo_surface_status(pixels_.get()) != CAIRO_STATUS_SUCCESS) {
            pixels_.reset();
            return {};
        }
        cr_.reset(cairo_create(pixels_.get()));
        return {cr_.get(), width, height, true};
    }

    void show(const cairo_region_t* changed) override {
        if (!cr_) {
            return;
        }
        cairo_surface_flush(pixels_.get());
        const unsigned char* data = cairo_image_surface_get_data(pixels_.get());
        const int stride = cairo_image_surface_get_stride(pixels_.get());
        for (int i = 0; i < cairo_region_num_rectangles(changed); ++i) {
            cairo_rectangle_int_t area;
            cairo_region_get_rectangle(changed, i, &area);
            const SDL_Rect rect{area.x, area.y, area.width, area.height};
            SDL_UpdateTexture(texture_.get(), &rect, data + area.y * stride + area.x * 4, stride);
        }
        // The whole texture is drawn each time: what the compositor had of the last frame is
        // not ours to keep.
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer_.get());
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
    RendererPtr renderer_;
    TexturePtr texture_;
    CairoSurfacePtr pixels_;
    CairoPtr cr_;
};

}  // namespace

std::unique_ptr<Presenter> open_sdl_renderer_presenter(SDL_Window* window) {
    RendererPtr renderer(SDL_CreateRenderer(window, -1, 0));
    if (!renderer) {
        throw WindowError(SDL_GetError());
    }
    return std::make_unique<SdlRendererPresenter>(std::move(renderer));
}

}  // namespace toolkit
