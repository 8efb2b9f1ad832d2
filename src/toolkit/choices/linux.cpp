// Linux's drivers: Wayland, then X11; Cairo and Pango; SDL's audio fed by our audio thread;
// SDL's game controllers. Before a desktop is reached, the signals that end the program, the
// sound server's environment and SDL's hints.
#include <cstdlib>

#include "toolkit/pads/pads.hpp"
#include "toolkit/pads/sdl/sdl_pads.hpp"
#include "toolkit/paint/cairo/cairo_rasterizer.hpp"
#include "toolkit/sound/sdl/sdl_sound_device.hpp"
#include "toolkit/sound/sound_output.hpp"
#include "toolkit/system/posix/end_signals.hpp"
#include "toolkit/system/posix/sound_server.hpp"
#include "toolkit/system/sdl/sdl_library.hpp"
#include "toolkit/window/platform.hpp"
#include "toolkit/window/wayland/wayland_platform.hpp"
#include "toolkit/window/x11/x11_platform.hpp"

namespace toolkit {

namespace {

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Once, before any desktop is tried: first the signals, so that a display server that does not
// answer at start cannot hold a request to end; then the environment and SDL's hints, while
// this is the only thread.
void prepare_the_process() {
    static const bool prepared = [] {
        posix::EndSignals::watch();
        posix::prepare_sound_server_client();
        sdl_library::prepare();
        return true;
    }();
    (void)prepared;
}

std::string wayland_cannot_run() {
    return env_set("WAYLAND_DISPLAY") || env_set("WAYLAND_SOCKET")
               ? std::string()
               : std::string("WAYLAND_DISPLAY is not set");
}

std::unique_ptr<Platform> open_wayland(std::string& problem, const Application& application) {
    prepare_the_process();
    return wayland::open_platform(application, problem);
}

std::string x11_cannot_run() {
    return env_set("DISPLAY") ? std::string() : std::string("DISPLAY is not set");
}

std::unique_ptr<Platform> open_x11(std::string&, const Application& application) {
    prepare_the_process();
    return x11::open_platform(application);
}

const DesktopDriver kDesktops[] = {
    {"wayland", wayland_cannot_run, open_wayland},
    {"x11", x11_cannot_run, open_x11},
};

std::unique_ptr<Rasterizer> open_cairo(std::string&) {
    return std::make_unique<cairo::CairoRasterizer>();
}

const RasterizerDriver kRasterizers[] = {{"cairo", runs_anywhere, open_cairo}};

std::unique_ptr<SoundOutput> open_sdl_sound(std::string&) {
    return fed_by_audio_thread(sdl::open_sound_device(), SoundTimings{});
}

const SoundDriver kSounds[] = {{"sdl", runs_anywhere, open_sdl_sound}};

const PadDriver kPads[] = {{"sdl", runs_anywhere, sdl::open_pads}};

}  // namespace

std::span<const DesktopDriver> desktop_drivers() {
    return kDesktops;
}

std::span<const RasterizerDriver> rasterizer_drivers() {
    return kRasterizers;
}

bool fonts_available() {
    return cairo::fontconfig_has_fonts();
}

std::span<const SoundDriver> sound_drivers() {
    return kSounds;
}

std::span<const PadDriver> pad_drivers() {
    return kPads;
}

}  // namespace toolkit
