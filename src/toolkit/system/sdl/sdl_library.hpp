#pragma once

#include <cstdint>
#include <string>

// SDL, which the sound and the pads share: one owner for it, as SDL 2 locks neither its hints
// nor the starting and ending of its subsystems, and the sound starts its own on the audio
// thread while the window starts the pads' on the main one.
namespace toolkit::sdl_library {

// Sets SDL's hints; called while the program has one thread, before the toolkit starts any.
void prepare();

// Starts SDL's `subsystems` (SDL_INIT_* flags) under the one lock; why not, where they could
// not start.
std::string start(std::uint32_t subsystems);
void end(std::uint32_t subsystems);

}  // namespace toolkit::sdl_library
