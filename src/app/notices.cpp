#include "app/notices.hpp"

#include <cstdio>
#include <string>

#include "game/coilrun.hpp"

// Without printf's formatting, which would be the largest part of the page's standard library.
// Flushed at once: on Windows, standard error redirected to a file is buffered, and a game that
// is ended never writes out what it kept.
void tell(const std::string& line) {
    std::fputs((line + '\n').c_str(), stderr);
    std::fflush(stderr);
}

toolkit::Application coilrun_application() {
    return {COILRUN_APP_ID, "Coilrun", Coilrun::BACKGROUND};
}

void report_what_is_missing(toolkit::Window& window) {
    if (!toolkit::Window::fonts_available()) {
        tell("coilrun: no usable font: texts show as boxes");
    }
    if (const std::string notice = window.frame_notice(); !notice.empty()) {
        tell("coilrun: window decorations: " + notice);
    }
    if (const std::string notice = window.pads_notice(); !notice.empty()) {
        tell("coilrun: no gamepads: " + notice);
    }
    window.tone().on_silent(
        [](const std::string& reason) { tell("coilrun: no sound, playing silently: " + reason); });
}
