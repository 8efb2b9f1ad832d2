#pragma once

// Gamepads, as a system reaches them: read by the window's loop at its steps, never on a
// thread of their own, and shaken on the window's word.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/drivers/driver_table.hpp"
#include "toolkit/window.hpp"

namespace toolkit {

class Pads {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~Pads() = default;

    // What the pads did since the last read, in the order it came, at the end of `into`; true
    // when more is left to read than one read takes, so that the loop reads again at once.
    virtual bool read(std::vector<PadEvent>& into) = 0;
    // Whether any pad is connected.
    virtual bool connected() const = 0;
    // Whether the system has told of what the pads did, which waits to be read.
    virtual bool waiting() const { return false; }
    // How long a connected pad may go unread, while tones hold the game or not: a system that
    // keeps every press till it is read is read within kPadLook, for the press to count soon,
    // and not at all while the game is held; one that only tells a pad's state as it is read
    // within kPadStateLook, held or not. None where the system wakes the loop itself.
    virtual std::optional<std::chrono::milliseconds> read_within(bool held) const {
        return held ? std::nullopt : std::optional<std::chrono::milliseconds>(kPadLook);
    }
    virtual void rumble(double light, double heavy, std::chrono::milliseconds length) = 0;
    virtual void stop_rumble() = 0;
    // When a rumble the system cannot end by itself is to be stopped by stop_rumble().
    virtual std::optional<Clock::time_point> rumble_ends() const { return std::nullopt; }
    // The system said its devices changed: look for pads that came.
    virtual void devices_changed() {}

    // Often enough that a press is taken within a tenth of a second, at most ten times a second.
    static constexpr std::chrono::milliseconds kPadLook{100};
    // A d-pad's quickest tap lasts about 25 ms: a state looked at this often sees every one.
    static constexpr std::chrono::milliseconds kPadStateLook{16};
    // Without a pad, how often the loop looks for one that came, at a step it takes anyway.
    static constexpr std::chrono::milliseconds kPadSearch{1000};
};

constexpr PadButton kPadButtons[] = {
    PadButton::south, PadButton::east,  PadButton::west,          PadButton::north,
    PadButton::back,  PadButton::start, PadButton::left_shoulder, PadButton::right_shoulder,
    PadButton::up,    PadButton::down,  PadButton::left,          PadButton::right};

// What one look at a pad's state shows of its buttons, given what the last look showed (each a
// set of pad_bit()): the buttons let go, then the ones pressed, as one press where several were,
// since their order is not known.
void changes_between(int pad, unsigned was, unsigned is, std::vector<PadEvent>& into);

using PadDriver = Driver<Pads>;

// The system's ways to its gamepads, in the order it prefers them.
std::span<const PadDriver> pad_drivers();

// The first of them that opens; for a window only in memory, or where none opens, no pads, the
// latter with why in `problem`.
std::unique_ptr<Pads> open_pads(Desktop desktop, std::string& problem);

}  // namespace toolkit
