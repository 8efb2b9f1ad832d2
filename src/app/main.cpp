#include <memory>
#include <string>

#include "app/icon.hpp"
#include "app/notices.hpp"
#include "app/streams.hpp"
#include "game/coilrun.hpp"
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
            tell("coilrun: lost the display: " + ending.reason);
            return 1;
        }
    } catch (const toolkit::WindowError& error) {
        tell(std::string("coilrun: cannot open a window: ") + error.what());
        return 1;
    }
    return 0;
}
