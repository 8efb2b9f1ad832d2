#include "toolkit/sdl_library.hpp"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "toolkit/display_link.hpp"
#include "toolkit/window.hpp"

namespace toolkit {

namespace {

std::string env_or(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? value : otherwise;
}

bool env_set(const char* name) {
    return !env_or(name, "").empty();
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
    if (const std::string display = env_or("DISPLAY", ""); !display.empty()) {
        reason += " (DISPLAY is " + display + ")";
    }
    return reason;
}

std::atomic<bool> audio_left_running{false};

bool names_a_server(const std::filesystem::path& client_conf) {
    std::ifstream in(client_conf);
    std::string line;
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 14, "default-server") == 0) {
            return true;
        }
    }
    return false;
}

// The client configuration files libpulse reads, in any of which a server may be named.
std::vector<std::filesystem::path> client_confs() {
    std::vector<std::filesystem::path> files{"/etc/pulse/client.conf"};
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/etc/pulse/client.conf.d", error)) {
        files.push_back(entry.path());
    }
    const std::string home = env_or("HOME", "");
    const std::string config = env_or("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config");
    if (!config.empty()) {
        files.emplace_back(config + "/pulse/client.conf");
    }
    if (const std::string own = env_or("PULSE_CLIENTCONFIG", ""); !own.empty()) {
        files.emplace_back(own);
    }
    return files;
}

}  // namespace

void prepare_sound_server_client() {
    if (env_set("PULSE_SERVER")) {
        return;
    }
    for (const auto& file : client_confs()) {
        if (names_a_server(file)) {
            return;
        }
    }
    // The user's own server first, then the system-wide one, as libpulse itself tries them.
    std::string servers;
    const std::string runtime = env_or("XDG_RUNTIME_DIR", "");
    const std::string own = env_or("PULSE_RUNTIME_PATH", runtime.empty() ? "" : runtime + "/pulse");
    if (!own.empty()) {
        servers = "unix:" + own + "/native ";
    }
    servers += "unix:/run/pulse/native";
    setenv("PULSE_SERVER", servers.c_str(), 0);
}

void SdlLibrary::leave_audio_running() {
    audio_left_running = true;
}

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

// Where SDL will start on Wayland: the user named it, or it is the only display there is.
bool starts_on_wayland() {
    const std::string chosen = env_or("SDL_VIDEODRIVER", "");
    return chosen == "wayland" || (chosen.empty() && !env_set("DISPLAY"));
}

SdlLibrary::SdlLibrary(const std::string& application_id) {
    prepare_sdl(application_id);
    if (starts_on_wayland() && !wayland_compositor_has_seat()) {
        throw WindowError("the Wayland compositor has no seat, so no keyboard to play with");
    }
    take_x11_errors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string reason = no_display_reason();
        SDL_Quit();
        throw WindowError(reason);
    }
}

SdlLibrary::~SdlLibrary() {
    if (audio_left_running) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_Quit();
}

}  // namespace toolkit
