#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/sound/sound_output.hpp"

namespace toolkit {

// A device that plays mono 16-bit samples at kSampleRate queued to it, as the audio thread sees
// it: the first kind of SoundOutput's.
// Only the audio thread calls it, and any call may take as long as the sound system takes.
class SoundDevice {
  public:
    virtual ~SoundDevice() = default;

    // Empty when the device is open and playing what is queued; else why not.
    virtual std::string open() = 0;
    virtual bool is_open() const = 0;
    // Empty when the samples were queued behind what is there; else why not.
    virtual std::string queue(const std::vector<std::int16_t>& samples) = 0;
    // Samples queued and not yet taken by the device.
    virtual std::size_t queued() = 0;
    // How long the device holds samples it has taken before they are heard.
    virtual std::chrono::milliseconds buffered() const = 0;
    // Silence put before each cue, so that the next tone of it, handed over as this one ends,
    // is queued before the device has taken the last of this one: a device that takes its
    // samples in blocks reaches past what is queued by up to a block.
    virtual std::chrono::milliseconds lead() const { return std::chrono::milliseconds(0); }
    virtual void clear() = 0;
    // The device went away under us (a headset switched off, the sound server gone).
    virtual bool lost() = 0;
    virtual void close() = 0;
    // Called on the audio thread as it ends: what the sound system keeps per thread goes.
    virtual void leave_thread() {}
};

// How late the game's thread may hand over the next tone of a cue on a busy machine, which a
// device's lead allows for beside its own blocks.
constexpr std::chrono::milliseconds kLateHandOver{30};

// How long the audio thread gives the sound system, and how long it keeps a device open.
struct SoundTimings {
    // A device that takes no samples for this long does not answer.
    std::chrono::milliseconds no_answer{2000};
    // A device that failed is tried again after this long, so one that comes back is used.
    std::chrono::milliseconds retry{3000};
    // The device stays open this long after a tone, so the tones of a cue, and cues close
    // together, do not pay for opening it again.
    std::chrono::milliseconds linger{500};
};

}  // namespace toolkit
