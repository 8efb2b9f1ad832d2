/*
 * Gives a window its platform: the one in memory when asked for, otherwise the first desktop
 * driver that opens, or a WindowError carrying `skipped` when none does.
 */
#include "toolkit/window/headless/headless_platform.hpp"
#include "toolkit/window/platform.hpp"

namespace toolkit {

std::unique_ptr<Platform> open_platform(Desktop desktop, const Application& application) {
    if (desktop == Desktop::in_memory) {
        return std::make_unique<headless::HeadlessPlatform>();
    }
    std::string skipped;
    if (std::unique_ptr<Platform> platform =
            DesktopDriver::open_first(desktop_drivers(), skipped, application)) {
        return platform;
    }
    throw WindowError(skipped);
}

}  // namespace toolkit
