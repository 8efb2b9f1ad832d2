#pragma once

// A window only in memory: the frame is painted as on a screen and read back by the tests;
// events come only through the window's test seams.
#include <optional>

#include "toolkit/paint/pixels.hpp"
#include "toolkit/window/platform.hpp"

namespace toolkit::headless {

class HeadlessPlatform : public Platform {
  public:
    void set_title(const std::string&) override {}
    void set_icon(const Pixels&) override {}
    void set_content_size(Size size, Size) override { size_ = size; }
    Size size() const override { return screen_ ? screen_->units : size_; }
    void show() override {}

    // Nothing comes but through the test seams, so only the time itself is waited for.
    void wait(int timeout_ms) override;
    bool end_requested() const override { return false; }
    std::optional<std::string> lost() const override { return std::nullopt; }

    Frame frame() override;
    void show_frame(const Region&) override { ++frames_shown_; }
    // How many times a frame was put on screen.
    int frames_shown() const { return frames_shown_; }

    // From now on the window is `units` of a desktop's units large, at `ratio` pixels a unit,
    // as on a screen a desktop or a browser scales; until then, the content's size at 1.
    void show_as(Size units, double ratio);

    // The colour, as 0xRRGGBB, last put on screen at a pixel of the frame; 0 outside it.
    std::uint32_t pixel_shown(int x, int y) const { return buffer_.rgb_at(x, y); }

  private:
    struct Screen {
        Size units;
        Size pixels;
    };
    Size size_{1, 1};
    std::optional<Screen> screen_;
    int frames_shown_ = 0;
    PixelBuffer buffer_;
};

}  // namespace toolkit::headless
