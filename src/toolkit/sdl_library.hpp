#pragma once

#include <string>

namespace toolkit {

// Sets what SDL reads before it starts: the drivers the environment points at, the name the
// desktop knows the window by, and no GL where the window's own pixels are enough. Throws
// WindowError when the environment names no display.
void prepare_sdl(const std::string& application_id);

// SDL's video and events, started for as long as this lives; its end is SDL_Quit, which takes
// down every subsystem still running.
class SdlLibrary {
  public:
    // Throws WindowError when SDL cannot reach a display.
    explicit SdlLibrary(const std::string& application_id);
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // Told when a thread is left stuck inside SDL's audio at exit: SDL_Quit would wait for it,
    // so only video is shut down, and the rest goes with the process.
    static void leave_audio_running();
};

// Points libpulse, which SDL's audio uses, straight at the places it would look for a sound
// server, unless the user configured one. Left to search by itself, it creates its folder in
// the user's runtime directory, and prints warnings of its own beside the game's one line.
void prepare_sound_server_client();

}  // namespace toolkit
