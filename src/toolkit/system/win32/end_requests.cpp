/*
 * Gathers console control events and the window's own requests into one process-wide flag and one
 * event. Both paths meet in ask_to_end, which sets the flag before it signals, so a loop woken by
 * event() finds arrived() already true.
 */
#include "toolkit/system/win32/end_requests.hpp"

#include <atomic>

#include "toolkit/system/win32/win32_handles.hpp"

namespace toolkit::win32 {

namespace {

std::atomic<bool> asked{false};
// For the process's life: a console handler may set it at any moment until the end.
HandlePtr& asked_event() {
    // Manual reset: once set it stays signalled, so a wait begun later returns at once.
    static HandlePtr event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    return event;
}

void ask_to_end() {
    asked = true;
    SetEvent(asked_event().get());
}

BOOL WINAPI on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            ask_to_end();
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void EndRequests::watch() {
    static const bool watching = [] {
        // Made before the handler is registered, as Windows runs that on another thread.
        asked_event();
        SetConsoleCtrlHandler(on_console_event, TRUE);
        return true;
    }();
    (void)watching;
}

HANDLE EndRequests::event() {
    return asked_event().get();
}

bool EndRequests::arrived() {
    return asked;
}

void EndRequests::ask() {
    ask_to_end();
}

}  // namespace toolkit::win32
