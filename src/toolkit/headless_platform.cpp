// A window only in memory: the frame is painted as on a screen and read back by the tests;
// events come only through the window's test seams.
#include "toolkit/frame_buffer.hpp"
#include "toolkit/platform.hpp"

namespace toolkit {

namespace {

class HeadlessPlatform final : public Platform {
  public:
    void set_title(const std::string&) override {}
    void set_icon(const IconPixels&) override {}
    void set_content_size(Size size, Size) override { size_ = size; }
    Size size() const override { return size_; }
    void show() override {}

    int descriptor() const override { return -1; }
    void flush() override {}
    void take_events(std::deque<DesktopEvent>&, std::size_t, bool) override {}
    std::optional<std::string> lost() const override { return std::nullopt; }

    Frame frame() override {
        if (buffer_.has_size(size_.width, size_.height)) {
            return {buffer_.cr(), size_.width, size_.height, false};
        }
        if (size_.width <= 0 || size_.height <= 0 || !buffer_.remake(size_.width, size_.height)) {
            return {};
        }
        return {buffer_.cr(), size_.width, size_.height, true};
    }
    void show_frame(const cairo_region_t*) override { cairo_surface_flush(buffer_.surface()); }
    std::uint32_t pixel_shown(int x, int y) const override { return buffer_.rgb_at(x, y); }

  private:
    Size size_{1, 1};
    FrameBuffer buffer_;
};

}  // namespace

std::unique_ptr<Platform> open_headless_platform() {
    return std::make_unique<HeadlessPlatform>();
}

}  // namespace toolkit
