/*
 * Paints a smoothed oval straight into a pixel buffer by testing 16 sample points in each pixel
 * against an ellipse. The samples give two counts, one for the whole oval and one for the band
 * along its edge, and each count over 16 is the share in which a colour is blended into the pixel.
 * The fill goes on first and the outline second, over the result.
 */
#include "toolkit/paint/coverage_oval.hpp"

#include <cmath>

namespace toolkit {

namespace {

// Samples per pixel along each axis, for how much of a pixel an oval covers.
constexpr int kSamples = 4;

struct Oval {
    double cx;
    double cy;
    double rx;
    double ry;

    explicit Oval(const PixelRect& box)
        : cx(box.x + box.width / 2.0),
          cy(box.y + box.height / 2.0),
          rx(box.width / 2.0),
          ry(box.height / 2.0) {}

    bool inside(double x, double y, double inset) const {
        const double ax = rx - inset;
        const double ay = ry - inset;
        // An inset that reaches a radius leaves no inner oval, so each sample in the oval counts
        // as band: a box 6 high with a line of 3 has ry 3 and ay 0. Returning here also avoids
        // dividing by zero.
        if (ax <= 0 || ay <= 0) {
            return false;
        }
        const double dx = (x - cx) / ax;
        const double dy = (y - cy) / ay;
        return dx * dx + dy * dy <= 1.0;
    }
};

}  // namespace

std::uint32_t blend_words(std::uint32_t under, std::uint32_t over, double coverage) {
    if (coverage <= 0.0) {
        return under;
    }
    if (coverage >= 1.0) {
        return over;
    }
    std::uint32_t mixed = 0;
    for (const int shift : {16, 8, 0}) {
        const double a = (under >> shift) & 0xff;
        const double b = (over >> shift) & 0xff;
        // A channel going from 0 to 255 at coverage 0.25 gives 63.75, rounded to 64.
        mixed |= static_cast<std::uint32_t>(std::lround(a + (b - a) * coverage)) << shift;
    }
    return mixed;
}

void paint_coverage_oval(const Pixels& pixels, const PixelRect& box, const Colour& fill,
                         const Colour& outline, int line, const Region& only,
                         const PixelRect& clip) {
    if (box.empty()) {
        return;
    }
    const Oval oval(box);
    const std::uint32_t fill_word = word_of(fill);
    const std::uint32_t outline_word = word_of(outline);
    const PixelRect within =
        intersection(intersection(intersection(box, clip), only.extents()), pixels.bounds());
    // A double, so that the counts divided by it keep their fraction: 8 samples of 16 give 0.5.
    constexpr double kAll = kSamples * kSamples;
    for (int y = within.y; y < within.bottom(); ++y) {
        for (int x = within.x; x < within.right(); ++x) {
            // Each pixel once, though the areas asked for may overlap.
            if (!only.touches({x, y, 1, 1})) {
                continue;
            }
            int in_oval = 0;
            int in_band = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel, evenly about its
                    // centre.
                    const double px = x + (sx + 0.5) / kSamples;
                    const double py = y + (sy + 0.5) / kSamples;
                    if (oval.inside(px, py, 0.0)) {
                        ++in_oval;
                        in_band += oval.inside(px, py, line) ? 0 : 1;
                    }
                }
            }
            std::uint32_t& word = pixels.at(x, y);
            if (fill.present) {
                word = blend_words(word, fill_word, in_oval / kAll);
            }
            if (outline.present) {
                word = blend_words(word, outline_word, in_band / kAll);
            }
        }
    }
}

}  // namespace toolkit
