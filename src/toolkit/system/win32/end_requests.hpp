#pragma once

// Windows' ways to end a program, taken as SIGTERM is elsewhere: a console's Ctrl+C, Ctrl+Break
// or close, a log-off or shut-down, the session ending. The loop's wait wakes on an event, and
// the loop ends.
#include <windows.h>

namespace toolkit::win32 {

class EndRequests {
  public:
    // Process-wide, from the first call on; later calls change nothing.
    static void watch();
    // Set once an end was asked for.
    static HANDLE event();
    static bool arrived();
    // Told by the window: the session is ending (WM_ENDSESSION), or a WM_QUIT came.
    static void ask();
};

}  // namespace toolkit::win32
