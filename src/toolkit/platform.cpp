#include "toolkit/platform.hpp"

#include <algorithm>
#include <cstdlib>

namespace toolkit {

namespace {

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

Size frame_size_within(Size wanted, Size screen) {
    return {std::clamp(wanted.width, 1, std::max(1, screen.width)),
            std::clamp(wanted.height, 1, std::max(1, screen.height))};
}

std::unique_ptr<Platform> open_desktop_platform(const std::string& application_id) {
    std::string wayland_problem;
    if (env_set("WAYLAND_DISPLAY") || env_set("WAYLAND_SOCKET")) {
        if (auto wayland = open_wayland_platform(application_id, wayland_problem)) {
            return wayland;
        }
    }
    if (!env_set("DISPLAY")) {
        throw WindowError(wayland_problem.empty()
                              ? "no display (neither WAYLAND_DISPLAY nor DISPLAY is set)"
                              : wayland_problem);
    }
    return open_x11_platform(application_id);
}

}  // namespace toolkit
