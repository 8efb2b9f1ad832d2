// Windows' drivers: user32, GDI, WASAPI fed by our audio thread, XInput.
#include "toolkit/pads/headless/no_pads.hpp"
#include "toolkit/pads/pads.hpp"
#include "toolkit/pads/xinput/xinput_pads.hpp"
#include "toolkit/paint/gdi/gdi_rasterizer.hpp"
#include "toolkit/sound/sound_output.hpp"
#include "toolkit/sound/wasapi/wasapi_sound_device.hpp"
#include "toolkit/window/platform.hpp"
#include "toolkit/window/win32/win32_platform.hpp"

namespace toolkit {

namespace {

std::unique_ptr<Platform> open_win32(std::string&, const Application& application) {
    return win32::open_platform(application);
}

const DesktopDriver kDesktops[] = {{"win32", runs_anywhere, open_win32}};

std::unique_ptr<Rasterizer> open_gdi(std::string&) {
    return gdi::make_rasterizer();
}

const RasterizerDriver kRasterizers[] = {{"gdi", runs_anywhere, open_gdi}};

std::unique_ptr<SoundOutput> open_wasapi(std::string&) {
    return fed_by_audio_thread(wasapi::open_sound_device(), SoundTimings{});
}

const SoundDriver kSounds[] = {{"wasapi", runs_anywhere, open_wasapi}};

// A Windows without XInput has no pad to say anything of: keys alone play, and nothing is said.
std::unique_ptr<Pads> open_xinput(std::string&) {
    std::unique_ptr<Pads> pads = xinput::open_pads();
    return pads ? std::move(pads) : headless::open_no_pads();
}

const PadDriver kPads[] = {{"xinput", runs_anywhere, open_xinput}};

}  // namespace

std::span<const DesktopDriver> desktop_drivers() {
    return kDesktops;
}

std::span<const RasterizerDriver> rasterizer_drivers() {
    return kRasterizers;
}

bool fonts_available() {
    return gdi::has_fonts();
}

std::span<const SoundDriver> sound_drivers() {
    return kSounds;
}

std::span<const PadDriver> pad_drivers() {
    return kPads;
}

}  // namespace toolkit
