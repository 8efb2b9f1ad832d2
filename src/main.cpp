#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "game/coilrun.hpp"
#include "icon.hpp"
#include "toolkit/window.hpp"

namespace {

// A stream that was closed for us would be taken by the next file opened, the display's
// connection, say, and what we print would go into it. /dev/null holds the place instead.
void keep_standard_streams_open() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        }
    }
}

}  // namespace

int main() {
    keep_standard_streams_open();
    try {
        toolkit::Window window(toolkit::Desktop::user, COILRUN_APP_ID);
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
