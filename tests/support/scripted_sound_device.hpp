#pragma once

// A sound device that behaves as a script says: slow to open or close, draining at a sound
// card's pace from some moment on, taking blocks as a sound server's client does, going away.
// What it went through is kept in a record that outlives it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/sound/sound_device.hpp"

namespace support {

using std::chrono::milliseconds;

// Samples a millisecond at the toolkit's rate.
constexpr int kSamplesPerMs = 48;

// How the scripted device behaves.
struct Script {
    milliseconds open_takes{0};
    // It takes samples this long after opening; never, when unset.
    std::optional<milliseconds> drains_after = milliseconds(0);
    // The first device opened goes away this long after it opened.
    std::optional<milliseconds> first_lost_after;
    // Takes its samples a block of this many at a time, each as the last starts to play, as
    // a sound server's client does; one by one, when 0.
    std::size_t block = 0;
    milliseconds lead{0};
    // A sound server that hangs as the stream is closed.
    milliseconds close_takes{0};
};

// What the device went through, kept apart from it so the test reads it after the tone ends.
struct Record {
    std::mutex mutex;
    std::condition_variable changed;
    int opens = 0;
    int closes = 0;
    int clears = 0;
    std::size_t given = 0;
    std::size_t taken = 0;
    // Samples queued after the device had run dry within a cue: a gap heard in it.
    int gaps = 0;
};

// A device of the toolkit's kind, as the script says.
std::unique_ptr<toolkit::SoundDevice> scripted_device(const Script& script,
                                                      std::shared_ptr<Record> record);

}  // namespace support
