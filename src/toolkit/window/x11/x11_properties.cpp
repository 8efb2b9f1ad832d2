/*
 * Publishes, as X properties and hints, what a window manager or task bar reads about a window.
 * The functions keep no state of their own: each takes the display and window and replaces what
 * was set before, so titles and icons can change at any time. X11Platform calls set_identity while
 * it is being constructed and keeps the atom it returns, to recognise the close request among
 * later client messages.
 */
#include "toolkit/window/x11/x11_properties.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace toolkit::x11 {

namespace {

Atom atom(Display* display, const char* name) {
    // False creates the atom if the server has none by that name yet, so a property can be set
    // even when no other client has used it.
    return XInternAtom(display, name, False);
}

}  // namespace

Atom set_identity(Display* display, ::Window window, const Application& application) {
    Atom delete_window = atom(display, "WM_DELETE_WINDOW");
    // Joining this protocol makes the window manager send a message on close; without it, closing
    // would typically cut the whole connection.
    XSetWMProtocols(display, window, &delete_window, 1);
    // A long, not pid_t: Xlib reads format 32 data as C longs, so a 4-byte value would be read
    // past its end where long has 8.
    const long pid = getpid();
    XChangeProperty(display, window, atom(display, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // A local copy, because XClassHint wants writable char pointers; it has to live until
    // XSetClassHint returns. Instance and class get the same text.
    std::string name = application.id.empty() ? application.name : application.id;
    XClassHint class_hint{name.data(), name.data()};
    XSetClassHint(display, window, &class_hint);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    // Tells the window manager that this window relies on it for keyboard focus.
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display, window, &hints);
    return delete_window;
}

void set_title(Display* display, ::Window window, const std::string& title) {
    // WM_NAME and WM_ICON_NAME as compound text, for window managers that predate UTF-8
    // titles; _NET_WM_NAME as UTF-8 for the rest.
    Xutf8SetWMProperties(display, window, title.c_str(), title.c_str(), nullptr, 0, nullptr,
                         nullptr, nullptr);
    const Atom utf8 = atom(display, "UTF8_STRING");
    for (const char* property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
        // Format 8 counts bytes, not characters, and the terminating zero is left out.
        XChangeProperty(display, window, atom(display, property), utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
    }
}

void set_icon(Display* display, ::Window window, const Pixels& icon) {
    // Format 32 properties are C longs, whatever their width; the icon is opaque.
    std::vector<long> words;
    // Two extra places for the width and height that lead the data: a 64 by 64 icon takes 4098
    // longs.
    words.reserve(static_cast<std::size_t>(icon.width) * icon.height + 2);
    words.push_back(icon.width);
    words.push_back(icon.height);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            // The top byte is alpha, which the frame's words leave at zero: 0x00123456 becomes
            // 0xff123456, where zero would mean fully transparent.
            words.push_back(static_cast<long>(icon.at(x, y) | 0xff000000u));
        }
    }
    XChangeProperty(display, window, atom(display, "_NET_WM_ICON"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(words.data()),
                    static_cast<int>(words.size()));
}

void place_centred(Display* display, ::Window window, Size size, Size minimum, Size screen) {
    // Centred, as a new window is placed where the window manager leaves it to the program.
    const int x = std::max(0, (screen.width - size.width) / 2);
    const int y = std::max(0, (screen.height - size.height) / 2);
    XMoveResizeWindow(display, window, x, y, static_cast<unsigned>(size.width),
                      static_cast<unsigned>(size.height));
    XSizeHints hints{};
    // PPosition and PSize mark these as the program's choice, not the user's, so the window
    // manager may place the window elsewhere. The minimum is likewise left to it to enforce;
    // `size` isn't raised to it here.
    hints.flags = PMinSize | PPosition | PSize;
    hints.x = x;
    hints.y = y;
    hints.width = size.width;
    hints.height = size.height;
    hints.min_width = minimum.width;
    hints.min_height = minimum.height;
    XSetWMNormalHints(display, window, &hints);
}

}  // namespace toolkit::x11
