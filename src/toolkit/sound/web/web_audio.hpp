#pragma once

#include <memory>

#include "toolkit/sound/sound_output.hpp"

namespace toolkit {

// The browser's Web Audio, which schedules each tone itself: no thread of ours.
std::unique_ptr<SoundOutput> open_web_audio();

}  // namespace toolkit
