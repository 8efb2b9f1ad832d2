#pragma once

#include <memory>

#include "toolkit/sound/sound_device.hpp"

namespace toolkit {

// WASAPI in shared mode, opened only while a cue plays.
std::unique_ptr<SoundDevice> open_wasapi_sound_device();

}  // namespace toolkit
