#pragma once

#include <SDL.h>

namespace toolkit {

// How much larger than usual the window's desktop draws things, from the Xft.dpi resource an
// X11 desktop sets (96 dpi is 1), in the quarter steps desktops offer; 1 when it says nothing
// or the window is not on X11. Elsewhere SDL reports the scale as the window's pixel size.
double desktop_scale(SDL_Window* window);

}  // namespace toolkit
