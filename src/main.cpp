#include <cstdio>
#include <string>

#include "game/coilrun.hpp"
#include "icon.hpp"
#include "streams.hpp"
#include "toolkit/window.hpp"

int main() {
    prepare_standard_streams();
    try {
        toolkit::Window window(toolkit::Desktop::user,
                               {COILRUN_APP_ID, "Coilrun", Coilrun::BACKGROUND});
        if (!toolkit::Window::fonts_available()) {
            std::fprintf(stderr, "coilrun: no usable font: texts show as boxes\n");
        }
        if (const std::string notice = window.decoration_notice(); !notice.empty()) {
            std::fprintf(stderr, "coilrun: window decorations: %s\n", notice.c_str());
        }
        window.set_icon(icon_picture());
        window.tone().on_silent([](const std::string& reason) {
            std::fprintf(stderr, "coilrun: no sound, playing silently: %s\n", reason.c_str());
        });
        Coilrun game(window);
        const toolkit::Ending ending = window.run();
        if (ending.how == toolkit::Ending::How::display_lost) {
            std::fprintf(stderr, "coilrun: lost the display: %s\n", ending.reason.c_str());
            return 1;
        }
    } catch (const toolkit::WindowError& error) {
        std::fprintf(stderr, "coilrun: cannot open a window: %s\n", error.what());
        return 1;
    }
    return 0;
}
