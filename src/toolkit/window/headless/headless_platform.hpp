#pragma once

// A window only in memory: the frame is painted as on a screen and read back by the tests;
// events come only through the window's test seams.
#include "toolkit/frames/pixels.hpp"
#include "toolkit/window/platform.hpp"

namespace toolkit::headless {

class HeadlessPlatform : public Platform {
  public:
    void set_title(const std::string&) override {}
    void set_icon(const Pixels&) override {}
    void set_content_size(Size size, Size) override { size_ = size; }
    Size size() const override { return size_; }
    void show() override {}

    // Nothing comes but through the test seams, so only the time itself is waited for.
    void wait(int timeout_ms) override;
    bool end_requested() const override { return false; }
    std::optional<std::string> lost() const override { return std::nullopt; }

    Frame frame() override;
    void show_frame(const Region&) override {}

    // The colour, as 0xRRGGBB, last put on screen at a pixel of the frame; 0 outside it.
    std::uint32_t pixel_shown(int x, int y) const { return buffer_.rgb_at(x, y); }

  private:
    Size size_{1, 1};
    PixelBuffer buffer_;
};

}  // namespace toolkit::headless
