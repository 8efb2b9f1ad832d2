#pragma once

#include <string>

#include "toolkit/pixels.hpp"

// One white text alone on the game's board, painted as the game paints its labels into a
// picture of `width` x `height`: what the end-to-end checks compare a label on a screen with,
// where the painting is the system's own. False when no picture of that size can be had.
bool paint_text_alone(toolkit::PixelBuffer& into, int width, int height, double x, double y,
                      int points, const std::string& text);
