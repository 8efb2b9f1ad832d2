/*
 * Paints one text on an otherwise empty board-sized canvas into a buffer remade to the wanted
 * size; a width or height of zero or less gives false before the buffer is touched.
 */
#include "display/text_alone.hpp"

#include "game/coilrun.hpp"
#include "toolkit/canvas.hpp"
#include "toolkit/paint.hpp"

bool paint_text_alone(toolkit::PixelBuffer& into, int width, int height, double x, double y,
                      int points, const std::string& text) {
    toolkit::Canvas canvas(Coilrun::WIDTH, Coilrun::HEIGHT, Coilrun::BACKGROUND, Coilrun::SIZE);
    canvas.create_text(x, y, text, {"Arial", points}, "white");
    if (width <= 0 || height <= 0 || !into.remake(width, height)) {
        return false;
    }
    toolkit::Painter painter;
    painter.paint(canvas, into.pixels());
    return true;
}
