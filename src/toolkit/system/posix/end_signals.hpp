#pragma once

namespace toolkit::posix {

// SIGTERM and SIGINT end the program with status 0: the loop's wait sees them on a descriptor
// and it returns. Whatever holds the program meanwhile (a display server that stopped answering, in
// the middle of a write), it ends by itself a moment later, still with status 0. SIGPIPE is
// ignored, so that a server that goes away is seen as an error on its connection.
class EndSignals {
  public:
    // Process-wide, from the first call on; later calls change nothing.
    static void watch();
    // Readable once one of them came; -1 while they are not watched.
    static int descriptor();
    static bool arrived();
    // Sleeps until `descriptor` is readable, one of them comes, or `timeout_ms` passes (never,
    // when negative); true when the descriptor is readable.
    static bool wait_for(int descriptor, int timeout_ms);

    // How long the loop has to wind down before the program ends without it.
    static constexpr int kGraceMs = 700;
};

}  // namespace toolkit::posix
