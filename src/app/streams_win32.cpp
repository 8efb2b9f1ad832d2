#include <windows.h>

#include <cstdio>

#include "app/streams.hpp"

// A program of the windows subsystem has no console of its own. Its standard error is the one
// it was given when redirected; started from a console, that console's; else there is none,
// and the reports go nowhere a player is bothered by.
void prepare_standard_streams() {
    const HANDLE given = GetStdHandle(STD_ERROR_HANDLE);
    if (given != nullptr && given != INVALID_HANDLE_VALUE) {
        return;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::FILE* console = nullptr;
        if (freopen_s(&console, "CONOUT$", "w", stderr) != 0) {
            return;
        }
        setvbuf(stderr, nullptr, _IONBF, 0);
    }
}
