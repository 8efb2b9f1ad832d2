// Linux's choices: Wayland first, then X11; Cairo and Pango; SDL's audio fed by our audio
// thread, and SDL's game controllers. Before a desktop is reached, the signals that end the program
// the sound server's environment and SDL's hints; frames kept out of the heap.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "toolkit/choices.hpp"
#include "toolkit/pads/sdl/sdl_pads.hpp"
#include "toolkit/paint/cairo/cairo_rasterizer.hpp"
#include "toolkit/sound/sdl/sdl_sound_device.hpp"
#include "toolkit/sound/sound_output.hpp"
#include "toolkit/system/posix/end_signals.hpp"
#include "toolkit/system/posix/sound_server.hpp"
#include "toolkit/system/sdl/sdl_library.hpp"
#include "toolkit/window/headless/headless_platform.hpp"
#include "toolkit/window/wayland/wayland_platform.hpp"
#include "toolkit/window/x11/x11_platform.hpp"

namespace toolkit {

namespace {

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::unique_ptr<Platform> open_wayland_or_x11(const Application& application) {
    std::string wayland_problem;
    if (env_set("WAYLAND_DISPLAY") || env_set("WAYLAND_SOCKET")) {
        if (auto wayland = wayland::open_platform(application, wayland_problem)) {
            return wayland;
        }
    }
    if (!env_set("DISPLAY")) {
        throw WindowError(wayland_problem.empty()
                              ? "no display (neither WAYLAND_DISPLAY nor DISPLAY is set)"
                              : wayland_problem);
    }
    return x11::open_platform(application);
}

}  // namespace

std::unique_ptr<Platform> open_platform(Desktop desktop, const Application& application) {
    if (desktop == Desktop::in_memory) {
        return std::make_unique<headless::HeadlessPlatform>();
    }
    // Before anything else, so that a display server that does not answer at start cannot
    // hold a request to end.
    posix::EndSignals::watch();
    // The environment and SDL's hints are set while this is the only thread.
    posix::prepare_sound_server_client();
    sdl_library::prepare();
    return open_wayland_or_x11(application);
}

// glibc would otherwise raise its mmap threshold after freeing a frame and keep the next ones
// in its heap, holding on to the memory of every size a storm of resizes went through.
void prepare_memory_for_frames() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

std::unique_ptr<Rasterizer> make_rasterizer() {
    return std::make_unique<cairo::CairoRasterizer>();
}

bool fonts_available() {
    return cairo::fontconfig_has_fonts();
}

std::unique_ptr<Pads> open_pads(std::string& problem) {
    return sdl::open_pads(problem);
}

std::unique_ptr<SoundOutput> open_sound_output() {
    return fed_by_audio_thread(sdl::open_sound_device(), SoundTimings{});
}

}  // namespace toolkit
