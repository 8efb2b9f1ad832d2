#pragma once

#include "toolkit/canvas.hpp"

// The game's icon, a coiled snake and its food in the game's own colours, as one picture: the
// window shows it, and the installed icons are drawn from it.
toolkit::Canvas icon_picture();
