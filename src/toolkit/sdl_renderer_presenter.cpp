// Puts the window's picture on screen through SDL's renderer, which draws with GLES: the way
// on Wayland, where SDL has no window surface of its own. The picture is kept at the window's
// size in pixels, so it stays sharp on an output scaled by a whole number.
#include <memory>

#include "toolkit/frame_buffer.hpp"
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
        if (buffer_.has_size(width, height)) {
            return {buffer_.cr(), width, height, false};
        }
        buffer_.drop();
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!texture_ || !buffer_.remake(width, height)) {
            return {};
        }
        return {buffer_.cr(), width, height, true};
    }

    void show(const cairo_region_t* changed) override {
        if (!buffer_) {
            return;
        }
        cairo_surface_flush(buffer_.surface());
        for (int i = 0; i < cairo_region_num_rectangles(changed); ++i) {
            cairo_rectangle_int_t area;
            cairo_region_get_rectangle(changed, i, &area);
            const SDL_Rect rect{area.x, area.y, area.width, area.height};
            SDL_UpdateTexture(texture_.get(), &rect,
                              buffer_.data() + area.y * buffer_.stride() + area.x * 4,
                              buffer_.stride());
        }
        // The whole texture is drawn each time: what the compositor had of the last frame is
        // not ours to keep.
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer_.get());
    }

    std::uint32_t pixel_shown(int x, int y) override { return buffer_.rgb_at(x, y); }

  private:
    RendererPtr renderer_;
    TexturePtr texture_;
    FrameBuffer buffer_;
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
