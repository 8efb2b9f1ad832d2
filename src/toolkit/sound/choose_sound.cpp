/*
 * Picks the sound output for a desktop: silence in memory, else the first system driver that
 * opens, else silence that reports what open_first() left in skipped.
 */
#include "toolkit/sound/headless/silent_sound.hpp"
#include "toolkit/sound/sound_output.hpp"
#include "toolkit/window.hpp"

namespace toolkit {

std::unique_ptr<SoundOutput> open_sound_output(Desktop desktop) {
    if (desktop == Desktop::in_memory) {
        return headless::open_silent_sound({});
    }
    std::string skipped;
    if (std::unique_ptr<SoundOutput> output = SoundDriver::open_first(sound_drivers(), skipped)) {
        return output;
    }
    return headless::open_silent_sound(skipped);
}

}  // namespace toolkit
