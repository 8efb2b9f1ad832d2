#include <cstdio>
#include <memory>

#include "game/coilrun.hpp"
#include "icon.hpp"
#include "notices.hpp"
#include "streams.hpp"
#include "toolkit/window.hpp"

namespace {

std::shared_ptr<void> start_game(toolkit::Window& window) {
    report_what_is_missing(window);
    window.set_icon(icon_picture());
    return std::make_shared<Coilrun>(window);
}

}  // namespace

// On a desktop, serve() is the loop and returns once the window is closed; in a page, the
// page's own timers and events drive the game from then on, and main returns at once.
int main() {
    prepare_standard_streams();
    try {
        const toolkit::Ending ending = toolkit::serve(coilrun_application(), start_game);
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
