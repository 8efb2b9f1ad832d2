#include "toolkit/window/x11/x11_server.hpp"

#include <X11/XKBlib.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "toolkit/window.hpp"
#include "toolkit/window/key_names.hpp"

namespace toolkit::x11 {

namespace {

struct XrmDatabaseDeleter {
    void operator()(_XrmHashBucketRec* database) const { XrmDestroyDatabase(database); }
};

// An odd setting is ignored rather than trusted.
double scale_of_dpi(double dpi) {
    const double scale = std::round(dpi / 96.0 * 4.0) / 4.0;
    return (scale >= 1.0 && scale <= 4.0) ? scale : 1.0;
}

// Returning, rather than Xlib's exit, leaves the display marked as broken: later calls on it
// return at once, and the loop ends with the reason.
void stay_after_connection_broken(Display*, void*) {}

// Xlib's own handler ends the program on any protocol error. None that a game meets (a late
// request on a window the window manager already destroyed, say) stops it from going on.
int on_protocol_error(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

// Opened on a thread of its own, so that a server that never answers costs the game only the
// wait: the thread is then left behind, and the display never used.
DisplayPtr open_display_within(std::chrono::milliseconds bound) {
    auto opened = std::make_shared<std::promise<Display*>>();
    std::future<Display*> display = opened->get_future();
    std::thread([opened] { opened->set_value(XOpenDisplay(nullptr)); }).detach();
    const std::string name = XDisplayName(nullptr);
    if (display.wait_for(bound) != std::future_status::ready) {
        throw WindowError("the X server at " + name + " does not answer");
    }
    DisplayPtr open(display.get());
    if (!open) {
        throw WindowError("cannot reach the X server at " + name);
    }
    return open;
}

void go_on_after_errors(Display* display, XIOErrorHandler broken) {
    XSetIOErrorHandler(broken);
    XSetIOErrorExitHandler(display, stay_after_connection_broken, nullptr);
    XSetErrorHandler(on_protocol_error);
}

double xft_scale(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) {
        return 1.0;
    }
    XrmInitialize();
    const std::unique_ptr<_XrmHashBucketRec, XrmDatabaseDeleter> database(
        XrmGetStringDatabase(resources));
    char* type = nullptr;
    XrmValue value{};
    if (!database || !XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) ||
        value.addr == nullptr) {
        return 1.0;
    }
    return scale_of_dpi(std::atof(std::string(value.addr, value.size).c_str()));
}

XVisualInfo true_colour_visual(Display* display, int screen) {
    XVisualInfo info{};
    for (const int depth : {DefaultDepth(display, screen), 24, 32, 30, 16, 15, 8}) {
        if (XMatchVisualInfo(display, screen, depth, TrueColor, &info)) {
            return info;
        }
    }
    throw WindowError("the X server offers no true-colour visual");
}

KeySym key_symbol(XKeyEvent& key, std::optional<std::optional<int>>& latin_group) {
    // X's own naming, Shift, Caps Lock and Num Lock included, as every X program sees.
    KeySym active = NoSymbol;
    std::array<char, 32> text{};
    XLookupString(&key, text.data(), static_cast<int>(text.size()), &active, nullptr);
    Display* display = key.display;
    const keys::SymbolIn first_level = [display](keys::Keycode keycode, int group) {
        return static_cast<keys::Keysym>(XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode),
                                                            static_cast<unsigned>(group), 0));
    };
    if (!latin_group) {
        // XKB has at most four groups; those past a keymap's last have no symbols.
        latin_group = keys::first_latin_layout(XkbNumKbdGroups, first_level);
    }
    KeySym lower = NoSymbol;
    KeySym upper = NoSymbol;
    XConvertCase(active, &lower, &upper);
    return keys::with_latin_fallback(static_cast<keys::Keysym>(active),
                                     active == upper && lower != upper, key.keycode, *latin_group,
                                     first_level);
}

}  // namespace toolkit::x11
