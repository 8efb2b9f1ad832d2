/*
 * Describes the application to the toolkit and prints what the machine lacks to standard error:
 * fonts and window decorations are checked at once, while missing sound is reported through a
 * callback.
 */
#include "notices.hpp"

#include <cstdio>
#include <string>

#include "game/coilrun.hpp"

toolkit::Application coilrun_application() {
    return {COILRUN_APP_ID, "Coilrun", Coilrun::BACKGROUND};
}

void report_what_is_missing(toolkit::Window& window) {
    if (!toolkit::Window::fonts_available()) {
        std::fprintf(stderr, "coilrun: no usable font: texts show as boxes\n");
    }
    if (const std::string notice = window.decoration_notice(); !notice.empty()) {
        std::fprintf(stderr, "coilrun: window decorations: %s\n", notice.c_str());
    }
    // Captures nothing, so it can safely be called after this function has returned.
    window.tone().on_silent([](const std::string& reason) {
        std::fprintf(stderr, "coilrun: no sound, playing silently: %s\n", reason.c_str());
    });
}
