#pragma once

#include <string>

#include "toolkit/window.hpp"

// Who the window belongs to, as the desktop is told.
toolkit::Application coilrun_application();

// Says, one line each on stderr, what the game plays without: a font, window decorations,
// gamepads, sound (told when a cue first finds none).
void report_what_is_missing(toolkit::Window& window);

// A line for whoever started the game, on its standard error.
void tell(const std::string& line);
