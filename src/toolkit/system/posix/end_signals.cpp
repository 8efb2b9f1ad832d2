/*
 * Turns SIGTERM and SIGINT into a byte in a pipe, which wakes the poll in wait_for(), and starts a
 * timer whose SIGALRM ends the process if it is still running when the grace is over. watch() sets
 * all this up once, and the state is shared by the whole process.
 */
#include "toolkit/system/posix/end_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace toolkit::posix {

namespace {

std::atomic<bool> watching{false};
std::atomic<bool> ended{false};
int pipe_ends[2] = {-1, -1};
timer_t last_resort{};

extern "C" void end_now(int) {
    _exit(0);
}

// Only async-signal-safe calls here: a write and a timer.
extern "C" void note_end(int) {
    // A second signal must not start the timer anew, which would put off the end.
    if (ended.exchange(true)) {
        return;
    }
    const int saved = errno;
    // Nothing here reads the byte back, so the descriptor stays readable and a later poll returns
    // at once.
    [[maybe_unused]] const ssize_t written = write(pipe_ends[1], "x", 1);
    itimerspec grace{};
    grace.it_value.tv_sec = EndSignals::kGraceMs / 1000;
    // 700 ms gives 0 s and 700000000 ns.
    grace.it_value.tv_nsec = (EndSignals::kGraceMs % 1000) * 1000000L;
    timer_settime(last_resort, 0, &grace, nullptr);
    errno = saved;
}

void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void EndSignals::watch() {
    if (watching.exchange(true)) {
        return;
    }
    if (pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_ends[0] = pipe_ends[1] = -1;
    }
    sigevent expiry{};
    expiry.sigev_notify = SIGEV_SIGNAL;
    expiry.sigev_signo = SIGALRM;
    timer_create(CLOCK_MONOTONIC, &expiry, &last_resort);
    // The handlers come after the pipe and the timer, since note_end uses both.
    handle(SIGALRM, end_now);
    handle(SIGTERM, note_end);
    handle(SIGINT, note_end);
    handle(SIGPIPE, SIG_IGN);
}

int EndSignals::descriptor() {
    return pipe_ends[0];
}

bool EndSignals::arrived() {
    return ended.load();
}

bool EndSignals::wait_for(int descriptor, int timeout_ms) {
    std::array<pollfd, 2> watched{{{descriptor, POLLIN, 0}, {pipe_ends[0], POLLIN, 0}}};
    const int ready = poll(watched.data(), watched.size(), timeout_ms);
    // An error or hang-up on the descriptor counts as well, so the caller's next read meets it.
    return ready > 0 && watched[0].revents != 0;
}

}  // namespace toolkit::posix
