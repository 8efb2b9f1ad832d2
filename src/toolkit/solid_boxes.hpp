#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/pixels.hpp"

namespace toolkit {

// A box of a frame's pixels all of one colour, 0x00RRGGBB.
struct SolidBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t word = 0;
};

// Past this many boxes an area's pixels are cheaper to put than to fill, on the page: most of
// a tick's areas are a few cells, each a few boxes.
constexpr std::size_t kMostBoxesToFill = 24;

// An area of a frame as boxes of one colour each, added to `boxes`: each row's runs of a
// colour, and the runs of rows alike joined into one box. They cover the area, none over
// another. False, with `boxes` as it was, when that takes more than `most` boxes, as a text's
// or a smoothed edge's pixels do.
bool as_solid_boxes(const Pixels& frame, const PixelRect& area, std::size_t most,
                    std::vector<SolidBox>& boxes);

}  // namespace toolkit
