// The page's drivers: the browser's canvas and events, its Canvas 2D for texts, Web Audio, the
// Gamepad API.
#include "toolkit/pads/pads.hpp"
#include "toolkit/pads/web/web_pads.hpp"
#include "toolkit/paint/web/web_rasterizer.hpp"
#include "toolkit/sound/web/web_audio.hpp"
#include "toolkit/window/platform.hpp"
#include "toolkit/window/web/web_platform.hpp"

namespace toolkit {

namespace {

// The problem string is left unnamed because nothing here fills it: a null result is reported as
// "did not open", and a std::runtime_error thrown on the way gives its own text as the reason.
std::unique_ptr<Platform> open_page(std::string&, const Application& application) {
    return web::open_platform(application);
}

// With a single entry there is nothing to fall back to: if the page does not open, the walk of
// this table ends in null.
const DesktopDriver kDesktops[] = {{"page", runs_anywhere, open_page}};

std::unique_ptr<Rasterizer> open_page_rasterizer(std::string&) {
    return web::make_rasterizer();
}

const RasterizerDriver kRasterizers[] = {{"page", runs_anywhere, open_page_rasterizer}};

std::unique_ptr<SoundOutput> open_web_audio(std::string&) {
    return web::open_audio();
}

const SoundDriver kSounds[] = {{"web-audio", runs_anywhere, open_web_audio}};

// Listed without a wrapper, unlike the others, so web::open_pads itself receives the problem
// string and can give a reason.
const PadDriver kPads[] = {{"gamepad-api", runs_anywhere, web::open_pads}};

}  // namespace

// The span only borrows the table, which has static storage, so callers may keep it.
std::span<const DesktopDriver> desktop_drivers() {
    return kDesktops;
}

std::span<const RasterizerDriver> rasterizer_drivers() {
    return kRasterizers;
}

bool fonts_available() {
    return web::page_draws_text();
}

std::span<const SoundDriver> sound_drivers() {
    return kSounds;
}

std::span<const PadDriver> pad_drivers() {
    return kPads;
}

}  // namespace toolkit
