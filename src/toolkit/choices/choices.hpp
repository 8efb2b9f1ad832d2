#pragma once

// Every choice a system makes for the toolkit, in one table: which platform reaches its
// desktop, which rasterizer paints, which sound output sounds the tones. Each system defines
// all of them in one file of its own (choices/linux.cpp, choices/windows.cpp, choices/web.cpp),
// so that a new port is that file and one driver in each subsystem.
#include <memory>
#include <string>

namespace toolkit {

struct Application;
enum class Desktop;
class Pads;
class Platform;
class Rasterizer;
class SoundOutput;

// The window's way to a desktop, or a window only in memory, for tests and tools. Throws
// WindowError, with the reason, when the desktop cannot be reached.
std::unique_ptr<Platform> open_platform(Desktop desktop, const Application& application);

// Done once, before the first frame is made: what the system's memory needs for frames, which
// are large and change size with the window.
void prepare_memory_for_frames();

// The system's own rasterizer.
std::unique_ptr<Rasterizer> make_rasterizer();

// Whether any font can be had. Without one, the system's text layout lays lines out at heights
// of no meaning, so texts are drawn as a box per character instead, the same at every size.
bool fonts_available();

// The system's gamepads; empty, with the reason in `problem` where it has one, where the
// system's way to them cannot start.
std::unique_ptr<Pads> open_pads(std::string& problem);

// The system's own way of sounding tones.
std::unique_ptr<SoundOutput> open_sound_output();

}  // namespace toolkit
