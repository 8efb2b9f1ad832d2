/*
 * Asks the X server's resource string for Xft.dpi and turns it into a scale, falling back to 1 at
 * each step that yields nothing.
 */
#include "toolkit/desktop_scale.hpp"

#ifdef COILRUN_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#endif

namespace toolkit {

#ifdef COILRUN_HAVE_X11

namespace {

struct XrmDatabaseDeleter {
    void operator()(_XrmHashBucketRec* database) const { XrmDestroyDatabase(database); }
};

// An odd setting is ignored rather than trusted.
double scale_of_dpi(double dpi) {
    // 120 dpi gives 1.25, and 100 dpi rounds down to 1.
    const double scale = std::round(dpi / 96.0 * 4.0) / 4.0;
    return (scale >= 1.0 && scale <= 4.0) ? scale : 1.0;
}

}  // namespace

double desktop_scale(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return 1.0;
    }
    // The string belongs to Xlib and must not be freed here.
    const char* resources = XResourceManagerString(info.info.x11.display);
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
    // Text that is no number reads as 0, which is below the accepted range and so gives 1.
    return scale_of_dpi(std::atof(std::string(value.addr, value.size).c_str()));
}

#else

double desktop_scale(SDL_Window*) {
    return 1.0;
}

#endif

}  // namespace toolkit
