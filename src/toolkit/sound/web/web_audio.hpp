#pragma once

#include <memory>

#include "toolkit/sound/sound_output.hpp"

namespace toolkit::web {

// The browser's Web Audio, which schedules each tone itself: no thread of ours.
std::unique_ptr<SoundOutput> open_audio();

}  // namespace toolkit::web
