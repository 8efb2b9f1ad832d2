#pragma once

// Test seams: driving a window and its tones without waiting on their clocks or a desktop,
// and looking at what they showed. For the tests, benchmarks, fuzz target and tools only; the
// game itself never includes this.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/tone.hpp"
#include "toolkit/window.hpp"

namespace toolkit {

class SoundOutput;

namespace testing {

std::size_t timers_armed(const Window& window);
// The delay the earliest timer was armed with.
std::optional<int> next_timer_delay_ms(const Window& window);
// When the earliest timer falls due.
std::optional<Window::Clock::time_point> next_timer_due(const Window& window);
// Runs the earliest timer at once, due or not, as if tones that held the game had ended;
// false when none is armed.
bool fire_next_timer(Window& window);
// Hands a key press to the key handler at once, as the loop would once tones have ended.
void press_key(Window& window, const KeyEvent& event);
// Events as if the desktop had sent them, taken by run() in order.
// A repeat is a held key repeated by the keyboard rather than pressed again.
void queue_key(Window& window, const std::string& keysym, bool repeat = false);
// A finger, pen or held mouse button, at a point in the window's units.
void queue_pointer(Window& window, PointerPhase phase, int pointer, double x, double y);
void queue_close(Window& window);
// A gamepad's doing, as if the system had told it: read at the loop's next step, arrivals and
// departures counted as pads connected. Not `told`, it waits for the loop to read the pads for
// its own reasons, as SDL keeps a pad plugged in till it is asked.
void queue_pad(Window& window, const PadEvent& event, bool told = true);
// How many times the loop read the window's pads since they were first asked of.
int pads_read(Window& window);
// The clock the window's loop reads its pads by, from now on.
void pads_clock(Window& window, std::function<Window::Clock::time_point()> now);
// What was asked of the pads' motors, in order: a stop is all zero.
struct Rumble {
    double light = 0.0;
    double heavy = 0.0;
    int ms = 0;
    bool operator==(const Rumble&) const = default;
};
std::vector<Rumble> rumbles_asked(Window& window);
// Whether a window in memory has the focus from now on (it has, until told); false for a
// window on a desktop.
bool set_focused(Window& window, bool focused);
// Paints what changed onto the window's frame and puts it on screen, as the loop does after
// each callback.
void present_now(Window& window);
// A window in memory shown from now on as a desktop `units` large at `ratio` pixels a unit, as
// a scaled desktop or a phone's browser shows it: pointers come in those units; false for a
// window on a desktop.
bool show_as(Window& window, Size units, double ratio);
// How many times a window in memory put a frame on screen since this was first asked; -1 for a
// window on a desktop.
int frames_shown(Window& window);
// The colour, as 0xRRGGBB, last put on screen at a pixel of a window in memory; 0 elsewhere.
std::uint32_t pixel_shown(const Window& window, int x, int y);
// Told, of a window in memory, each time its loop slept and woke again: what lies between a
// waking and the next sleep is the loop's work. False for a window on a desktop.
using WaitTrace =
    std::function<void(Window::Clock::time_point slept, Window::Clock::time_point woke)>;
bool trace_waits(Window& window, WaitTrace trace);

// Tells `canvas` where its texts lie, as a window's painter does.
void measure_texts_with(Canvas& canvas, std::function<std::optional<Box>(const Item&)> boxes);

// A canvas painted whole into a picture of `width` x `height`, as a window that size shows it:
// its pixels as 0xRRGGBB, row by row; empty when no picture of that size can be had.
std::vector<std::uint32_t> paint_picture(const Canvas& canvas, int width, int height);

// The window's tones sound through this from now on.
void sound_through(Window& window, std::unique_ptr<SoundOutput> output);
// The window's tones sound through the system's own sound from now on, as a desktop's window's
// do; a window in memory has none.
void sound_as_on_a_desktop(Window& window);

// Told of every tone asked for, before it sounds.
void on_play(Tone& tone, std::function<void(int freq, int duration_ms)> told);
// Tones through this.
std::unique_ptr<Tone> tone_on(std::unique_ptr<SoundOutput> output);
// Ends the tones' hold on the game as if their time had passed.
void end_hold(Tone& tone);

}  // namespace testing
}  // namespace toolkit
