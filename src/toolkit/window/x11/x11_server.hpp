#pragma once

// What the X server tells of itself: the connection, the desktop's scale, a visual to draw
// with, and the names of keys.
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <optional>

namespace toolkit::x11 {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Throws WindowError when the server cannot be reached, or does not answer within `bound`.
DisplayPtr open_display_within(std::chrono::milliseconds bound);

// Xlib ends the program on a broken connection or a protocol error; here `broken` is told of the
// one and the program goes on after either.
void go_on_after_errors(Display* display, XIOErrorHandler broken);

// The desktop's scale from Xft.dpi, in quarters from 1 to 4; 1 without a sensible setting.
double xft_scale(Display* display);

// The screen's own depth first; any true-colour visual will do, converted to. Throws
// WindowError when there is none.
XVisualInfo true_colour_visual(Display* display, int screen);

// A pressed key's keysym as X names it, Shift, Caps Lock and Num Lock applied, and a letter
// key of a layout without Latin letters named by its Latin letter. `latin_group` is worked
// out at the first key and kept until the keymap changes, when it is reset.
KeySym key_symbol(XKeyEvent& key, std::optional<std::optional<int>>& latin_group);

}  // namespace toolkit::x11
