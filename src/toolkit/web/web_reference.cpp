// For the page's own tests: one text painted as the page paints it, on a board of the given
// size and background fitted to a picture of `width` x `height`, for a test to compare the
// page's labels with, pixel for pixel; the browser's text cannot be painted anywhere else.
#include <emscripten.h>

#include <cstdint>

#include "toolkit/canvas.hpp"
#include "toolkit/paint.hpp"
#include "toolkit/pixels.hpp"

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t* toolkit_paint_text(
    int board_width, int board_height, int grid, const char* background, int width, int height,
    double x, double y, int points, const char* text) {
    static toolkit::PixelBuffer painting;
    toolkit::Canvas canvas(board_width, board_height, background, grid);
    canvas.create_text(x, y, text, {"Arial", points}, "white");
    if (width <= 0 || height <= 0 || !painting.remake(width, height)) {
        return nullptr;
    }
    toolkit::Painter painter;
    painter.paint(canvas, painting.pixels());
    return painting.pixels().words;
}
