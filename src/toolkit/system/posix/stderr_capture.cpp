/*
 * Sends stderr into a pipe while the object lives, so that words() can return what was printed as
 * one line; the destructor puts the old stderr back.
 */
#include "toolkit/system/posix/stderr_capture.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace toolkit::posix {

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    int ends[2];
    // Non-blocking at both ends: reading an empty pipe ends the loop in words(), and writing to a
    // full one fails instead of hanging.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    read_end_ = ends[0];
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
        close(ends[1]);
        restore();
        return;
    }
    close(ends[1]);
}

StderrCapture::~StderrCapture() {
    restore();
}

std::string StderrCapture::words() const {
    std::fflush(stderr);
    std::string all;
    std::array<char, 512> chunk{};
    for (ssize_t got = 0;
         read_end_ >= 0 && (got = read(read_end_, chunk.data(), chunk.size())) > 0;) {
        all.append(chunk.data(), static_cast<std::size_t>(got));
    }
    while (!all.empty() && (all.back() == '\n' || all.back() == ' ')) {
        all.pop_back();
    }
    // "a\nb\n" comes out as "a;b"; what was read is gone from the pipe.
    std::replace(all.begin(), all.end(), '\n', ';');
    return all;
}

void StderrCapture::restore() {
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    if (read_end_ >= 0) {
        close(read_end_);
        read_end_ = -1;
    }
}

}  // namespace toolkit::posix
