// For the page's own tests, loaded beside the page in the same browser: one text painted as
// the page paints it, at a picture's size, for a test to compare the page's labels with pixel
// for pixel; the browser's text cannot be painted anywhere else. As a canvas's bytes, as the
// page puts its own pictures.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "../e2e/probe/text_alone.hpp"
#include "toolkit/window/web/web_canvas_bytes.hpp"

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t* paint_text(int width, int height, double x,
                                                                double y, int points,
                                                                const char* text) {
    static std::vector<std::uint32_t> painting;
    painting = paint_text_alone(width, height, x, y, points, text);
    if (painting.empty()) {
        return nullptr;
    }
    const toolkit::Pixels pixels{painting.data(), width, height, width};
    toolkit::web::as_canvas_bytes(pixels, pixels.bounds(), painting.data());
    return painting.data();
}
