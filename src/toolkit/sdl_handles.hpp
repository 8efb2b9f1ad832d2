/*
 * Ties SDL windows and subsystems to C++ lifetimes, so that leaving scope destroys the one and
 * quits the other.
 */
#pragma once

#include <SDL.h>

#include <memory>

namespace toolkit {

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

// Holds one SDL subsystem initialised for as long as it lives.
class SdlSubsystem {
  public:
    // A failed start stores 0, so ok() answers false and the destructor does not quit what was
    // never started.
    explicit SdlSubsystem(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~SdlSubsystem() {
        if (flags_ != 0) {
            SDL_QuitSubSystem(flags_);
        }
    }
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    bool ok() const { return flags_ != 0; }

  private:
    Uint32 flags_;
};

}  // namespace toolkit
