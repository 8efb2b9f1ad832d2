/*
 * Builds a throwaway canvas of the board's size, so the text's position is in board coordinates
 * while width and height belong to the picture.
 */
#include "text_alone.hpp"

#include "game/coilrun.hpp"
#include "toolkit/canvas.hpp"
#include "toolkit/testing.hpp"

std::vector<std::uint32_t> paint_text_alone(int width, int height, double x, double y, int points,
                                            const std::string& text) {
    toolkit::Canvas canvas(Coilrun::WIDTH, Coilrun::HEIGHT, Coilrun::BACKGROUND, Coilrun::SIZE);
    canvas.create_text(x, y, text, {"Arial", points}, "white");
    return toolkit::testing::paint_picture(canvas, width, height);
}
