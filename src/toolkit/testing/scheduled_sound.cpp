/*
 * Records tones in the shared Record instead of playing them, and counts those that a new cue or a
 * cut ends early.
 */
#include "toolkit/testing/scheduled_sound.hpp"

#include <algorithm>

namespace toolkit::testing {

void ScheduledSound::sound(int freq, int duration_ms, bool new_cue, Clock::duration after) {
    const auto now = Clock::now();
    if (new_cue) {
        // Counted before the new tone is added, which is thus not among them.
        drop_unfinished(now);
    }
    record_->scheduled.push_back({freq, duration_ms, now + after, new_cue});
}

void ScheduledSound::cut_short() {
    ++record_->cuts;
    drop_unfinished(Clock::now());
}

void ScheduledSound::drop_unfinished(Clock::time_point now) {
    record_->dropped += static_cast<int>(std::count_if(
        record_->scheduled.begin(), record_->scheduled.end(), [now](const Tone& tone) {
            // A 100 ms tone begun 40 ms ago counts.
            return tone.start + std::chrono::milliseconds(tone.duration_ms) > now;
        }));
}

}  // namespace toolkit::testing
