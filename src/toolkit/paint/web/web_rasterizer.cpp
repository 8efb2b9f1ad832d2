// The page's rasterizer: whole-pixel boxes and the food's oval worked out here, into the frame's
// own words; texts laid out, measured and drawn by the browser's own text (Canvas 2D), whose
// coverage is laid over the frame here, so that the page's frame is one picture like any
// desktop's.
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/paint/shapes_into_frame.hpp"
#include "toolkit/paint/web/web_rasterizer.hpp"

namespace toolkit::web {

namespace {

// clang-format off
EM_JS(int, page_can_draw_text, (), { return Toolkit.canDrawText() ? 1 : 0; });
// The block's logical and ink boxes, in CSS pixels at `px`, into `into`: x1 y1 x2 y2 twice.
EM_JS(void, page_measure_text, (const char* text, const char* family, double px, double* into), {
    Toolkit.measureText(UTF8ToString(text), UTF8ToString(family), px, HEAPF64, into >> 3);
});
// The text's coverage, its layout's origin at (x, y) of a mask `width` x `height`.
EM_JS(void, page_draw_text, (const char* text, const char* family, double px, double x, double y,
                             int width, int height, unsigned char* mask), {
    Toolkit.drawText(UTF8ToString(text), UTF8ToString(family), px, x, y, width, height, HEAPU8,
                     mask);
});
// clang-format on

// What the browser drew of a text: its coverage over a box of whole pixels, for a size and
// for the layout's origin within that box. A text drawn again alike is laid over from here.
struct Coverage {
    double px = 0.0;
    double x = 0.0;
    double y = 0.0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> mask;

    bool same(const Coverage& other) const {
        return !mask.empty() && px == other.px && x == other.x && y == other.y &&
               width == other.width && height == other.height;
    }
};

struct PageText final : TextLayout {
    PageText(std::string text, Font font) : text(std::move(text)), font(std::move(font)) {}
    std::string text;
    Font font;
    // As last measured: where the text's mask lies.
    TextExtents extents;
    Coverage drawn;
};

class WebRasterizer final : public ShapesIntoFrame {
  public:
    void texts_at(const Fit&, double) override {}
    std::unique_ptr<TextLayout> lay_out(const std::string& text, const Font& font) override;
    TextExtents measure(TextLayout& layout) override;
    void text(TextLayout& layout, const Colour& colour, const TextPlacement& at) override;
};

std::unique_ptr<TextLayout> WebRasterizer::lay_out(const std::string& text, const Font& font) {
    return std::make_unique<PageText>(text, font);
}

TextExtents WebRasterizer::measure(TextLayout& layout) {
    auto& page = static_cast<PageText&>(layout);
    double boxes[8] = {};
    page_measure_text(page.text.c_str(), page.font.family.c_str(), em_of(page.font), boxes);
    page.extents = {{boxes[4], boxes[5], boxes[6], boxes[7]},
                    {boxes[0], boxes[1], boxes[2], boxes[3]}};
    return page.extents;
}

// Drawn into a mask over the whole pixels the text covers, unless it was drawn so before,
// then laid over the frame within what this paint may touch, each pixel once.
void WebRasterizer::text(TextLayout& layout, const Colour& colour, const TextPlacement& at) {
    auto& page = static_cast<PageText&>(layout);
    const Box& ink = page.extents.ink;
    const Box& logical = page.extents.logical;
    const PixelRect box = grown(covering(at.x + std::min(ink.x1, logical.x1) * at.scale,
                                         at.y + std::min(ink.y1, logical.y1) * at.scale,
                                         at.x + std::max(ink.x2, logical.x2) * at.scale,
                                         at.y + std::max(ink.y2, logical.y2) * at.scale),
                                1);
    const PixelRect within = intersection(intersection(box, clip_area()), only().extents());
    if (within.empty()) {
        return;
    }
    const Coverage wanted{
        em_of(page.font) * at.scale, at.x - box.x, at.y - box.y, box.width, box.height, {}};
    Coverage& drawn = page.drawn;
    if (!drawn.same(wanted)) {
        drawn = wanted;
        drawn.mask.assign(
            static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height), 0);
        page_draw_text(page.text.c_str(), page.font.family.c_str(), drawn.px, drawn.x, drawn.y,
                       box.width, box.height, drawn.mask.data());
    }
    const std::uint32_t word = word_of(colour);
    for (int y = within.y; y < within.bottom(); ++y) {
        for (int x = within.x; x < within.right(); ++x) {
            const unsigned char alpha =
                drawn.mask[static_cast<std::size_t>(y - box.y) * box.width + (x - box.x)];
            if (alpha != 0 && only().touches({x, y, 1, 1})) {
                std::uint32_t& pixel = target_pixels().at(x, y);
                pixel = blend_words(pixel, word, alpha / 255.0);
            }
        }
    }
}

}  // namespace

bool page_draws_text() {
    static const bool available = page_can_draw_text() != 0;
    return available;
}

std::unique_ptr<Rasterizer> make_rasterizer() {
    return std::make_unique<WebRasterizer>();
}

}  // namespace toolkit::web
