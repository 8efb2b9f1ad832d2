/*
 * Paints a canvas into memory and returns its pixels, and lets a test supply the boxes a canvas
 * measures its texts with.
 */
#include "toolkit/frames/pixels.hpp"
#include "toolkit/paint/paint.hpp"
#include "toolkit/testing.hpp"

namespace toolkit::testing {

struct CanvasSeams {
    static void measure_texts_with(Canvas& canvas, Canvas::TextBoxes boxes) {
        canvas.measure_texts_with(std::move(boxes));
    }
};

void measure_texts_with(Canvas& canvas, std::function<std::optional<Box>(const Item&)> boxes) {
    CanvasSeams::measure_texts_with(canvas, std::move(boxes));
}

std::vector<std::uint32_t> paint_picture(const Canvas& canvas, int width, int height) {
    PixelBuffer buffer;
    // A size of zero or less, or a buffer that cannot be made, gives an empty picture.
    if (width <= 0 || height <= 0 || !buffer.remake(width, height)) {
        return {};
    }
    Painter painter;
    painter.paint(canvas, buffer.pixels());
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row by row without gaps: at width 10, pixel (3, 2) lands at 23.
            picture[static_cast<std::size_t>(y) * width + x] = buffer.rgb_at(x, y);
        }
    }
    return picture;
}

}  // namespace toolkit::testing
