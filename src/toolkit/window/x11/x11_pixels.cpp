/*
 * Bridges the frame's 32-bit words and whatever pixel format an X visual uses. X11Platform asks
 * takes_frame_pixels once, and builds a PixelConversion only when the answer is no. The conversion
 * works out one table per channel up front, so each pixel then costs three lookups and two ORs
 * before being stored at the image's own width.
 */
#include "toolkit/window/x11/x11_pixels.hpp"

#include <bit>
#include <cstddef>
#include <cstring>

namespace toolkit::x11 {

namespace {

// How an 8-bit channel lands in a pixel whose channel has these bits.
std::array<unsigned long, 256> channel_table(unsigned long mask) {
    std::array<unsigned long, 256> table{};
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    for (unsigned value = 0; value < 256; ++value) {
        // Adding 127 rounds to nearest, and 255 reaches the channel's full value. With mask
        // 0xf800, shift is 11 and top 31: value 128 gives (3968 + 127) / 255 = 16, stored as
        // 0x8000.
        table[value] = ((value * top + 127) / 255) << shift;
    }
    return table;
}

}  // namespace

bool takes_frame_pixels(Display* display, const XVisualInfo& visual) {
    const bool host_lsb = std::endian::native == std::endian::little;
    // Depth alone won't do: the masks must match too, or red and blue could trade places.
    return (visual.depth == 24 || visual.depth == 32) && visual.red_mask == 0xff0000 &&
           visual.green_mask == 0x00ff00 && visual.blue_mask == 0x0000ff &&
           ImageByteOrder(display) == (host_lsb ? LSBFirst : MSBFirst);
}

PixelConversion::PixelConversion(const XVisualInfo& visual)
    : red_(channel_table(visual.red_mask)),
      green_(channel_table(visual.green_mask)),
      blue_(channel_table(visual.blue_mask)) {}

void PixelConversion::convert(const Pixels& frame, const PixelRect& area, XImage* image) const {
    for (int y = area.y; y < area.y + area.height; ++y) {
        // Rows are stepped by bytes_per_line, since Xlib may pad them beyond width times pixel
        // size.
        char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = area.x; x < area.x + area.width; ++x) {
            const unsigned long value = pixel(frame.at(x, y));
            switch (image->bits_per_pixel) {
                case 32: {
                    // Narrowed first, as unsigned long may be 8 bytes; memcpy then writes in
                    // native order, which is why make_image sets the image's byte_order to match.
                    const auto word = static_cast<std::uint32_t>(value);
                    std::memcpy(row + x * 4, &word, 4);
                    break;
                }
                case 16: {
                    const auto half = static_cast<std::uint16_t>(value);
                    std::memcpy(row + x * 2, &half, 2);
                    break;
                }
                case 8:
                    row[x] = static_cast<char>(value);
                    break;
                default:
                    // Other widths, such as packed 24-bit, go through Xlib's slower per-pixel
                    // call.
                    XPutPixel(image, x, y, value);
                    break;
            }
        }
    }
}

}  // namespace toolkit::x11
