#pragma once

#include <mutex>

namespace toolkit::posix {

// SDL starts and stops its subsystems with no lock of its own, and the sound starts its own on
// the audio thread while the window starts the pads' on the main one.
inline std::mutex& sdl_subsystems() {
    static std::mutex lock;
    return lock;
}

}  // namespace toolkit::posix
