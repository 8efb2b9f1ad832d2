#include "toolkit/sdl_library.hpp"

#include <SDL.h>

#include <cstdlib>

#include "toolkit/window.hpp"

namespace toolkit {

namespace {

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Only the drivers the environment points at, X11 first: trying the others would print their
// own errors and could end on a driver that shows nothing at all.
std::string desktop_video_drivers() {
    std::string drivers;
    if (env_set("DISPLAY")) {
        drivers = "x11";
    }
    if (env_set("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    return drivers;
}

std::string no_display_reason() {
    std::string reason = SDL_GetError();
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        reason += std::string(" (DISPLAY is ") + display + ")";
    }
    return reason;
}

}  // namespace

void prepare_sdl(const std::string& application_id) {
    if (!application_id.empty()) {
        // SDL reads these from the environment only; a value the user set is kept.
        setenv("SDL_VIDEO_X11_WMCLASS", application_id.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", application_id.c_str(), 0);
    }
    // The window's own surface is enough for a 2D picture; a GL-backed one would map the
    // whole Mesa stack into the process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A game in a window should not ask the compositor to step aside, which makes some
    // desktops flicker.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A driver the user names is theirs to choose, invisible ones included.
    if (!env_set("SDL_VIDEODRIVER")) {
        const std::string drivers = desktop_video_drivers();
        if (drivers.empty()) {
            throw WindowError("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
}

SdlLibrary::SdlLibrary(const std::string& application_id) {
    prepare_sdl(application_id);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string reason = no_display_reason();
        SDL_Quit();
        throw WindowError(reason);
    }
}

SdlLibrary::~SdlLibrary() {
    SDL_Quit();
}

}  // namespace toolkit
