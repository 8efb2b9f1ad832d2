#pragma once

#include <SDL.h>

#include <functional>
#include <string>

namespace toolkit {

// What the toolkit needs of the display server beyond what SDL does: seeing that its
// connection is gone, and the few things SDL leaves undone.

using DisplayLost = std::function<void(const std::string& reason)>;

// Before SDL starts on Wayland. SDL 2.26 crashes while starting on a compositor that offers no
// seat, so that is asked first; true also when it cannot be told.
bool wayland_compositor_has_seat();

// After the event loop saw a quit: why, when it came from a broken connection to a Wayland
// compositor; empty otherwise.
std::string wayland_connection_error(SDL_Window* window);

// Before SDL starts: Xlib's handlers of errors become ours. SDL keeps the ones it finds and puts
// them back as it closes its connections, which is when late errors arrive, so ours must be
// in place first. A protocol error, for which Xlib would end the program, is let pass.
void take_x11_errors();

// Xlib ends the program when its connection goes; `lost` is told why just before.
void watch_x11_connection(DisplayLost lost);

// WM_NAME and WM_ICON_NAME as Xlib's own text conversion writes them, readable by window
// managers that predate UTF-8 titles; SDL writes raw UTF-8 there.
void set_x11_titles(SDL_Window* window, const std::string& title);

}  // namespace toolkit
