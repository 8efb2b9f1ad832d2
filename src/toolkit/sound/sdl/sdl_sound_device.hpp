#pragma once

#include <memory>

#include "toolkit/sound/sound_device.hpp"

namespace toolkit::sdl {

// SDL's audio, opened only while a cue plays.
std::unique_ptr<SoundDevice> open_sound_device();

}  // namespace toolkit::sdl
