#include "toolkit/system/sdl/sdl_library.hpp"

#include <SDL.h>

#include <mutex>

namespace toolkit::sdl_library {

namespace {

std::mutex& subsystems_lock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

void prepare() {
    // SDL's events would otherwise take SIGINT and SIGTERM from the program's own handling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window decides whether pads are heard while another has the focus: it lets them go.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

std::string start(std::uint32_t subsystems) {
    const std::lock_guard<std::mutex> lock(subsystems_lock());
    if (SDL_InitSubSystem(subsystems) != 0) {
        return SDL_GetError();
    }
    return {};
}

void end(std::uint32_t subsystems) {
    const std::lock_guard<std::mutex> lock(subsystems_lock());
    SDL_QuitSubSystem(subsystems);
}

}  // namespace toolkit::sdl_library
