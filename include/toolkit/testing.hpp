#pragma once

// Test seams: driving a window and its tones without waiting on their clocks or a desktop,
// and looking at what they showed. For the tests, benchmarks, fuzz target and tools only; the
// game itself never includes this.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/tone.hpp"
#include "toolkit/window.hpp"

namespace toolkit {

class SoundDevice;
struct SoundTimings;

namespace testing {

std::size_t timers_armed(const Window& window);
// The delay the earliest timer was armed with.
std::optional<int> next_timer_delay_ms(const Window& window);
// Runs the earliest timer at once, due or not; false when none is armed.
bool fire_next_timer(Window& window);
// Hands a key press to the key handler at once, as the loop would.
void press_key(Window& window, const KeyEvent& event);
// Events as if the desktop had sent them, taken by run() in order.
// A repeat is a held key repeated by the keyboard rather than pressed again.
void queue_key(Window& window, const std::string& keysym, bool repeat = false);
void queue_close(Window& window);
// Paints what changed onto the window's frame and puts it on screen, as the loop does after
// each callback.
void present_now(Window& window);
// The colour, as 0xRRGGBB, last put on screen at a pixel of a window in memory; 0 elsewhere.
std::uint32_t pixel_shown(const Window& window, int x, int y);
// Whether a close request or a signal to end is waiting, seen without taking it.
bool close_waiting(Window& window);
// Told when each timer callback the loop runs starts and ends.
using TimerTrace =
    std::function<void(Window::Clock::time_point started, Window::Clock::time_point ended)>;
void set_timer_trace(Window& window, TimerTrace trace);

// Told of every tone asked for, before it sounds.
void on_play(Tone& tone, std::function<void(int freq, int duration_ms)> told);
// Tones on this device, with these timings.
std::unique_ptr<Tone> tone_on(std::unique_ptr<SoundDevice> device, const SoundTimings& timings);

}  // namespace testing
}  // namespace toolkit
