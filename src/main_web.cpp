// The program in a browser page: the window and the game live as long as the page does, and
// the page's own timers and events drive the loop, as its main thread may never sleep.
#include <cstdio>
#include <memory>

#include "game/coilrun.hpp"
#include "icon.hpp"
#include "notices.hpp"
#include "streams.hpp"
#include "toolkit/page_loop.hpp"
#include "toolkit/window.hpp"

namespace {

std::unique_ptr<toolkit::Window> page_window;
std::unique_ptr<Coilrun> page_game;

}  // namespace

int main() {
    prepare_standard_streams();
    try {
        page_window =
            std::make_unique<toolkit::Window>(toolkit::Desktop::user, coilrun_application());
        report_what_is_missing(*page_window);
        page_window->set_icon(icon_picture());
        page_game = std::make_unique<Coilrun>(*page_window);
        toolkit::run_from_page(*page_window);
    } catch (const toolkit::WindowError& error) {
        std::fprintf(stderr, "coilrun: cannot open a window: %s\n", error.what());
        return 1;
    }
    return 0;
}
