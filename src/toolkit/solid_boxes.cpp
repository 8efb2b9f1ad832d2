/*
 * Turns an area of pixels into boxes of one colour in a single pass from the top. A row that
 * differs from the one above is split into runs, each a new box one pixel high; a row alike only
 * makes the boxes of the current band taller.
 */
#include "toolkit/solid_boxes.hpp"

namespace toolkit {

namespace {

constexpr std::uint32_t kColour = 0xffffff;

// The mask drops the top byte, so 0xff102030 and 0x00102030 count as the same colour.
bool same_colour(std::uint32_t a, std::uint32_t b) {
    return ((a ^ b) & kColour) == 0;
}

bool rows_alike(const std::uint32_t* a, const std::uint32_t* b, int width) {
    for (int x = 0; x < width; ++x) {
        if (!same_colour(a[x], b[x])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool as_solid_boxes(const Pixels& frame, const PixelRect& area, std::size_t most,
                    std::vector<SolidBox>& boxes) {
    const std::size_t first = boxes.size();
    // The boxes of the rows alike that end at the row before.
    std::size_t band = first;
    for (int y = area.y; y < area.bottom(); ++y) {
        const std::uint32_t* row = &frame.at(area.x, y);
        if (y > area.y && rows_alike(row, &frame.at(area.x, y - 1), area.width)) {
            for (std::size_t i = band; i < boxes.size(); ++i) {
                ++boxes[i].height;
            }
            continue;
        }
        band = boxes.size();
        for (int x = 0; x < area.width;) {
            int end = x + 1;
            while (end < area.width && same_colour(row[end], row[x])) {
                ++end;
            }
            // Checked before adding, so exactly `most` boxes still succeed; on failure only the
            // boxes of this call are dropped.
            if (boxes.size() - first >= most) {
                boxes.resize(first);
                return false;
            }
            boxes.push_back({area.x + x, y, end - x, 1, row[x] & kColour});
            x = end;
        }
    }
    return true;
}

}  // namespace toolkit
