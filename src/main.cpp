#include <cstdio>

#include "game/coilrun.hpp"
#include "icon.hpp"
#include "notices.hpp"
#include "streams.hpp"
#include "toolkit/window.hpp"

int main() {
    prepare_standard_streams();
    try {
        toolkit::Window window(toolkit::Desktop::user, coilrun_application());
        report_what_is_missing(window);
        window.set_icon(icon_picture());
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
