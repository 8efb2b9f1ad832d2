#pragma once

// A window only in memory: the frame is painted as on a screen and read back by the tests;
// events come only through the window's test seams.
#include "toolkit/frame_buffer.hpp"
#include "toolkit/platform.hpp"

namespace toolkit {

class HeadlessPlatform final : public Platform {
  public:
    void set_title(const std::string&) override {}
    void set_icon(const IconPixels&) override {}
    void set_content_size(Size size, Size) override { size_ = size; }
    Size size() const override { return size_; }
    void show() override {}

    int descriptor() const override { return -1; }
    void flush() override {}
    bool events_waiting() const override { return false; }
    void take_events(std::deque<DesktopEvent>&, bool) override {}
    std::optional<std::string> lost() const override { return std::nullopt; }

    Frame frame() override;
    void show_frame(const cairo_region_t*) override { cairo_surface_flush(buffer_.surface()); }

    // The colour, as 0xRRGGBB, last put on screen at a pixel of the frame; 0 outside it.
    std::uint32_t pixel_shown(int x, int y) const;

  private:
    Size size_{1, 1};
    FrameBuffer buffer_;
};

}  // namespace toolkit
