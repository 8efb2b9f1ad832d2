// Windows' choices: user32, GDI, WASAPI fed by our audio thread.
#include "toolkit/choices.hpp"
#include "toolkit/pads/xinput/xinput_pads.hpp"
#include "toolkit/paint/gdi/gdi_rasterizer.hpp"
#include "toolkit/sound/sound_output.hpp"
#include "toolkit/sound/wasapi/wasapi_sound_device.hpp"
#include "toolkit/window/headless/headless_platform.hpp"
#include "toolkit/window/win32/win32_platform.hpp"

namespace toolkit {

std::unique_ptr<Platform> open_platform(Desktop desktop, const Application& application) {
    if (desktop == Desktop::in_memory) {
        return std::make_unique<headless::HeadlessPlatform>();
    }
    return win32::open_platform(application);
}

// Windows' heap hands large blocks, such as frames, back to the system when they are freed.
void prepare_memory_for_frames() {}

std::unique_ptr<Rasterizer> make_rasterizer() {
    return gdi::make_rasterizer();
}

bool fonts_available() {
    return gdi::has_fonts();
}

// A Windows without XInput has no pad to say anything of.
std::unique_ptr<Pads> open_pads(std::string&) {
    return xinput::open_pads();
}

std::unique_ptr<SoundOutput> open_sound_output() {
    return fed_by_audio_thread(wasapi::open_sound_device(), SoundTimings{});
}

}  // namespace toolkit
