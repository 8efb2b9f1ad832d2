#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdint>

#include "toolkit/frames/pixels.hpp"

namespace toolkit::x11 {

// The frame is native 32-bit words 0x00RRGGBB; where the server reads the same it goes out as
// it is.
bool takes_frame_pixels(Display* display, const XVisualInfo& visual);

// Turns the frame's 0x00RRGGBB words into the pixels of another true-colour visual, channels
// moved and narrowed: 30-, 16-, 15- and 8-bit screens.
class PixelConversion {
  public:
    explicit PixelConversion(const XVisualInfo& visual);

    unsigned long pixel(std::uint32_t rgb) const {
        return red_[(rgb >> 16) & 0xff] | green_[(rgb >> 8) & 0xff] | blue_[rgb & 0xff];
    }

    // Writes an area of the frame into the image, in the image's own format.
    void convert(const Pixels& frame, const PixelRect& area, XImage* image) const;

  private:
    std::array<unsigned long, 256> red_;
    std::array<unsigned long, 256> green_;
    std::array<unsigned long, 256> blue_;
};

}  // namespace toolkit::x11
