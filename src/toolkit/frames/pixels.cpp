#include "toolkit/frames/pixels.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace toolkit {

// glibc would otherwise raise its mmap threshold after freeing a frame and keep the next ones
// in its heap, holding on to the memory of every size a storm of resizes went through.
// Windows' heap hands large blocks back to the system as they are freed; the browser's never
// does, and frames of every size reuse what is there.
void prepare_memory_for_frames() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

PixelRect bounding(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int x1 = std::min(a.x, b.x);
    const int y1 = std::min(a.y, b.y);
    return {x1, y1, std::max(a.right(), b.right()) - x1, std::max(a.bottom(), b.bottom()) - y1};
}

PixelRect covering(double x1, double y1, double x2, double y2) {
    const auto left = static_cast<int>(std::floor(x1));
    const auto top = static_cast<int>(std::floor(y1));
    return {left, top, static_cast<int>(std::ceil(x2)) - left,
            static_cast<int>(std::ceil(y2)) - top};
}

PixelRect grown(const PixelRect& area, int by) {
    return {area.x - by, area.y - by, area.width + 2 * by, area.height + 2 * by};
}

void Region::add(const PixelRect& area) {
    if (area.empty() || std::any_of(areas_.begin(), areas_.end(), [&area](const PixelRect& mine) {
            return contains(mine, area);
        })) {
        return;
    }
    std::erase_if(areas_, [&area](const PixelRect& mine) { return contains(area, mine); });
    areas_.push_back(area);
}

void Region::add(const Region& other) {
    for (const PixelRect& area : other.areas_) {
        add(area);
    }
}

void Region::clip_to(const PixelRect& bounds) {
    for (PixelRect& area : areas_) {
        area = intersection(area, bounds);
    }
    std::erase_if(areas_, [](const PixelRect& area) { return area.empty(); });
}

void Region::simplify_beyond(std::size_t pieces) {
    if (areas_.size() > pieces) {
        const PixelRect all = extents();
        areas_.assign(1, all);
    }
}

PixelRect Region::extents() const {
    PixelRect all;
    for (const PixelRect& area : areas_) {
        all = bounding(all, area);
    }
    return all;
}

bool Region::holds(const PixelRect& area) const {
    return std::any_of(areas_.begin(), areas_.end(),
                       [&area](const PixelRect& mine) { return contains(mine, area); });
}

bool PixelBuffer::remake(int width, int height) {
    drop();
    if (width <= 0 || height <= 0) {
        return false;
    }
    try {
        words_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        drop();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void PixelBuffer::drop() {
    // Given back at once, not kept for a size that may not come again.
    std::vector<std::uint32_t>().swap(words_);
    width_ = 0;
    height_ = 0;
}

void copy_area(const Pixels& from, const Pixels& into, const PixelRect& area) {
    for (int y = area.y; y < area.bottom(); ++y) {
        std::memcpy(&into.at(area.x, y), &from.at(area.x, y),
                    static_cast<std::size_t>(area.width) * sizeof(std::uint32_t));
    }
}

std::uint32_t word_of(const Colour& colour) {
    return (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
}

void limit_paint(Region& into, const Region* only, const PixelRect& bounds) {
    if (only != nullptr) {
        into = *only;
    } else {
        into.clear();
        into.add(bounds);
    }
    into.clip_to(bounds);
}

void fill_within(const Pixels& pixels, const PixelRect& area, std::uint32_t word,
                 const Region& only, const PixelRect& clip) {
    for (const PixelRect& part : only.areas()) {
        const PixelRect box = intersection(intersection(area, part), clip);
        for (int y = box.y; y < box.bottom(); ++y) {
            std::fill_n(&pixels.at(box.x, y), box.width, word);
        }
    }
}

}  // namespace toolkit
