// For the page's own tests: one text painted as the page paints it, at a picture's size, for a
// test to compare the page's labels with pixel for pixel; the browser's text cannot be painted
// anywhere else.
#include <emscripten.h>

#include <cstdint>

#include "display/text_alone.hpp"
#include "toolkit/pixels.hpp"

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t* coilrun_paint_text(int width, int height,
                                                                        double x, double y,
                                                                        int points,
                                                                        const char* text) {
    static toolkit::PixelBuffer painting;
    if (!paint_text_alone(painting, width, height, x, y, points, text)) {
        return nullptr;
    }
    return painting.pixels().words;
}
