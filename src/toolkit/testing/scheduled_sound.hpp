#pragma once

// Tones that a sound system of its own schedules, as the browser's Web Audio does: told each
// tone and when it starts, it plays them with no thread of ours. In memory, for tests and
// tools: it keeps what it was told.
#include <memory>
#include <vector>

#include "toolkit/sound/sound_output.hpp"

namespace toolkit::testing {

class ScheduledSound final : public SoundOutput {
  public:
    struct Tone {
        int freq = 0;
        int duration_ms = 0;
        Clock::time_point start;
        bool new_cue = false;
    };
    // What it was told, kept apart from it so that a test reads it after the window has gone.
    struct Record {
        std::vector<Tone> scheduled;
        // Tones dropped before their end: a new cue in their place, or a cut.
        int dropped = 0;
        int cuts = 0;
    };

    explicit ScheduledSound(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    void sound(int freq, int duration_ms, bool new_cue, Clock::duration after) override;
    void cut_short() override;
    std::string problem() const override { return {}; }

  private:
    void drop_unfinished(Clock::time_point now);

    std::shared_ptr<Record> record_;
};

}  // namespace toolkit::testing
