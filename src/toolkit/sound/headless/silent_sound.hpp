#pragma once

#include <memory>
#include <string>

#include "toolkit/sound/sound_output.hpp"

namespace toolkit::headless {

// Tones that sound nowhere, with no thread and no device: a window's only in memory, or where
// no sound of the system's opens, with why (`problem`, empty for a window in memory).
std::unique_ptr<SoundOutput> open_silent_sound(std::string problem);

}  // namespace toolkit::headless
