#pragma once

#include <memory>

#include "toolkit/sound/sound_device.hpp"

namespace toolkit {

// SDL's audio, opened only while a cue plays.
std::unique_ptr<SoundDevice> open_sdl_sound_device();

}  // namespace toolkit
