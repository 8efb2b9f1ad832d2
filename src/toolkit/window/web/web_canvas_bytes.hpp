#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/frames/pixels.hpp"

namespace toolkit::web {

// An area of a frame's 0x00RRGGBB words as a canvas's bytes R, G, B, A, opaque, at the same
// place in `into`, a picture of the frame's width: what the page puts on its canvas as it is.
// Memory in a page is little-endian, so the bytes are the word 0xAABBGGRR.
inline void as_canvas_bytes(const Pixels& frame, const PixelRect& area, std::uint32_t* into) {
    for (int y = area.y; y < area.bottom(); ++y) {
        const std::uint32_t* from = &frame.at(area.x, y);
        std::uint32_t* to = into + static_cast<std::size_t>(y) * frame.width + area.x;
        for (int x = 0; x < area.width; ++x) {
            const std::uint32_t word = from[x];
            to[x] = 0xff000000u | (word & 0xffu) << 16 | (word & 0xff00u) | (word >> 16 & 0xffu);
        }
    }
}

}  // namespace toolkit::web
