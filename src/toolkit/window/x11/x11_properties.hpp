#pragma once

// What the desktop reads of a window: who it is, its title, its icon, its size and place.
#include <X11/Xlib.h>

#include <string>

#include "toolkit/frames/pixels.hpp"
#include "toolkit/window.hpp"

namespace toolkit::x11 {

// Its class, process and hints, and the close it is to be asked for: the WM_DELETE_WINDOW
// atom, which the window manager's close message names.
Atom set_identity(Display* display, ::Window window, const Application& application);

void set_title(Display* display, ::Window window, const std::string& title);

// An opaque icon, as _NET_WM_ICON.
void set_icon(Display* display, ::Window window, const Pixels& icon);

// `size`, no less than `minimum`, centred on a screen `screen` large.
void place_centred(Display* display, ::Window window, Size size, Size minimum, Size screen);

}  // namespace toolkit::x11
