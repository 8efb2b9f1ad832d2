#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One white text alone on the game's board, painted as the game paints its labels into a
// picture of `width` x `height`: what the end-to-end checks compare a label on a screen with,
// where the painting is the system's own. Its pixels as 0xRRGGBB, row by row; empty when no
// picture of that size can be had.
std::vector<std::uint32_t> paint_text_alone(int width, int height, double x, double y, int points,
                                            const std::string& text);
