// The page's choices: the browser's canvas and events, its Canvas 2D for texts, Web Audio.
#include "toolkit/choices.hpp"
#include "toolkit/pads/web/web_pads.hpp"
#include "toolkit/paint/web/web_rasterizer.hpp"
#include "toolkit/sound/web/web_audio.hpp"
#include "toolkit/window/headless/headless_platform.hpp"
#include "toolkit/window/web/web_platform.hpp"

namespace toolkit {

std::unique_ptr<Platform> open_platform(Desktop desktop, const Application& application) {
    if (desktop == Desktop::in_memory) {
        return std::make_unique<headless::HeadlessPlatform>();
    }
    return web::open_platform(application);
}

// The browser's allocator hands nothing back to a page's memory, which only grows; frames of
// every size a resize goes through reuse what is there.
void prepare_memory_for_frames() {}

std::unique_ptr<Rasterizer> make_rasterizer() {
    return web::make_rasterizer();
}

bool fonts_available() {
    return web::page_draws_text();
}

std::unique_ptr<Pads> open_pads(std::string& problem) {
    return web::open_pads(problem);
}

std::unique_ptr<SoundOutput> open_sound_output() {
    return web::open_audio();
}

}  // namespace toolkit
