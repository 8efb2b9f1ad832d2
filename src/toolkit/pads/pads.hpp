#pragma once

// Gamepads, as a system reaches them: read by the window's loop at each of its steps, never on
// a thread of their own, and shaken on the window's word.
#include <chrono>
#include <optional>
#include <vector>

#include "toolkit/window.hpp"

namespace toolkit {

class Pads {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~Pads() = default;

    // What the pads did since the last read, in the order it came, at the end of `into`.
    virtual void read(std::vector<PadEvent>& into) = 0;
    // Whether any pad is connected: while one is, the loop reads them at least every
    // kPadLook, since a pad's state is only known when it is read.
    virtual bool connected() const = 0;
    virtual void rumble(double light, double heavy, std::chrono::milliseconds length) = 0;
    virtual void stop_rumble() = 0;
    // When a rumble the system cannot end by itself is to be stopped by stop_rumble().
    virtual std::optional<Clock::time_point> rumble_ends() const { return std::nullopt; }
    // The system said its devices changed: look for pads that came.
    virtual void devices_changed() {}
};

// Often enough that a press is taken within a tenth of a second, at most ten times a second.
constexpr std::chrono::milliseconds kPadLook{100};

// Where no pad can be had: a window in memory, or a system whose pads could not be reached.
class NoPads final : public Pads {
  public:
    void read(std::vector<PadEvent>&) override {}
    bool connected() const override { return false; }
    void rumble(double, double, std::chrono::milliseconds) override {}
    void stop_rumble() override {}
};

}  // namespace toolkit
