#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/canvas.hpp"

namespace toolkit {

// An area of whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const PixelRect&) const = default;
};

// Inline, as a tick asks these of every item.
inline PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int x1 = std::max(a.x, b.x);
    const int y1 = std::max(a.y, b.y);
    const int x2 = std::min(a.right(), b.right());
    const int y2 = std::min(a.bottom(), b.bottom());
    if (x2 <= x1 || y2 <= y1) {
        return {};
    }
    return {x1, y1, x2 - x1, y2 - y1};
}

inline bool overlap(const PixelRect& a, const PixelRect& b) {
    return std::max(a.x, b.x) < std::min(a.right(), b.right()) &&
           std::max(a.y, b.y) < std::min(a.bottom(), b.bottom());
}

inline bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// The smallest area holding both; the other one when either is empty.
PixelRect bounding(const PixelRect& a, const PixelRect& b);
// The whole pixels that an area between two corners touches, a partly covered one included.
PixelRect covering(double x1, double y1, double x2, double y2);
// The area with `by` pixels more on every side.
PixelRect grown(const PixelRect& area, int by);

// What changed in a picture: a few areas of whole pixels, exactly what was added. Areas may
// overlap, as a pixel painted or put on screen twice is the same pixel; one that lies inside
// another is not kept twice.
class Region {
  public:
    Region() = default;
    explicit Region(const PixelRect& area) { add(area); }

    void add(const PixelRect& area);
    void add(const Region& other);
    // Keeps only what lies within `bounds`.
    void clip_to(const PixelRect& bounds);
    // Joins it all into its one box when it has more than `pieces` of them.
    void simplify_beyond(std::size_t pieces);
    void clear() { areas_.clear(); }

    bool empty() const { return areas_.empty(); }
    std::size_t size() const { return areas_.size(); }
    const std::vector<PixelRect>& areas() const { return areas_; }
    // The one box around all of it.
    PixelRect extents() const;
    bool touches(const PixelRect& area) const {
        return std::any_of(areas_.begin(), areas_.end(),
                           [&area](const PixelRect& mine) { return overlap(mine, area); });
    }
    // Whether one of its boxes holds all of `area`.
    bool holds(const PixelRect& area) const;

  private:
    std::vector<PixelRect> areas_;
};

// A picture as 32-bit words 0x00RRGGBB, row after row, `stride` words from one row to the next:
// the layout an X server's ZPixmap, wl_shm's XRGB8888 and a Windows DIB section share. Borrowed,
// never owned.
struct Pixels {
    std::uint32_t* words = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    explicit operator bool() const { return words != nullptr && width > 0 && height > 0; }
    std::uint32_t& at(int x, int y) const {
        return words[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                     static_cast<std::size_t>(x)];
    }
    // The colour at a pixel, 0xRRGGBB; 0 outside the picture.
    std::uint32_t rgb_at(int x, int y) const {
        const bool inside = *this && x >= 0 && y >= 0 && x < width && y < height;
        return inside ? at(x, y) & 0xffffff : 0;
    }
    PixelRect bounds() const { return {0, 0, width, height}; }
};

// Pixels to paint into. `fresh` tells that they hold nothing of what was shown before, so all
// of them have to be painted; `pixels` is empty when none can be had now.
struct Frame {
    Pixels pixels;
    bool fresh = false;
};

// `area` of `from` copied to the same place in `into`; both hold all of it.
void copy_area(const Pixels& from, const Pixels& into, const PixelRect& area);

// Done once, before the first frame is made: frames are large and change size with the
// window, and the allocator is told to give each one's memory back when it is freed.
void prepare_memory_for_frames();

// Pixels of its own in memory, made anew for each size: the frame of the X11 and in-memory
// windows, and the window's icon.
class PixelBuffer {
  public:
    bool has_size(int width, int height) const {
        return !words_.empty() && width_ == width && height_ == height;
    }
    // A black buffer of this size; false, and no buffer, when there is no memory for it.
    bool remake(int width, int height);
    void drop();

    explicit operator bool() const { return !words_.empty(); }
    Pixels pixels() { return {words_.data(), width_, height_, width_}; }
    // The colour at a pixel, 0xRRGGBB; 0 outside the buffer, or when there is none.
    std::uint32_t rgb_at(int x, int y) const {
        const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
        return inside ? words_[static_cast<std::size_t>(y) * width_ + x] & 0xffffff : 0;
    }

  private:
    std::vector<std::uint32_t> words_;
    int width_ = 0;
    int height_ = 0;
};

// A colour as a frame's word, 0x00RRGGBB; black when it is not drawn.
std::uint32_t word_of(const Colour& colour);

// What a paint may touch, into `into`: `only` where given, else all of `bounds`, and only what
// lies within `bounds`. The memory `into` holds is kept, so that no paint allocates for it.
void limit_paint(Region& into, const Region* only, const PixelRect& bounds);

// Every pixel of `area` that lies in `only` and within `clip` set to `word`. The areas of
// `only` may overlap; an opaque box filled twice there is the same box.
void fill_within(const Pixels& pixels, const PixelRect& area, std::uint32_t word,
                 const Region& only, const PixelRect& clip);

}  // namespace toolkit
