// Linux's tables of drivers, as a player or a packager meets them: the desktop named by the
// system's own variables, each passed over said in one line, and a window in memory that
// starts no thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "support/scoped_env.hpp"
#include "toolkit/tone.hpp"
#include "toolkit/window.hpp"

namespace {

using support::ScopedEnv;

// What a window on the desktop says as it fails to open; empty where one opened.
std::string why_no_window_opens() {
    try {
        toolkit::Window window(toolkit::Desktop::user);
    } catch (const toolkit::WindowError& error) {
        return error.what();
    }
    return {};
}

TEST(LinuxDesktops, WithNoDesktopEachIsNamedWithWhyInOneLine) {
    const ScopedEnv wayland("WAYLAND_DISPLAY", "");
    const ScopedEnv socket("WAYLAND_SOCKET", "");
    const ScopedEnv x11("DISPLAY", "");
    EXPECT_EQ(why_no_window_opens(),
              "wayland: WAYLAND_DISPLAY is not set; x11: DISPLAY is not set");
}

TEST(LinuxDesktops, WaylandThatDoesNotAnswerIsPassedOverForX11AndSaid) {
    const ScopedEnv wayland("WAYLAND_DISPLAY", "no-such-compositor-here");
    const ScopedEnv x11("DISPLAY", "");
    const std::string said = why_no_window_opens();
    ASSERT_FALSE(said.empty()) << "a window opened with no desktop";
    EXPECT_EQ(said.rfind("wayland: ", 0), 0u) << said;
    EXPECT_NE(said.find("; x11: DISPLAY is not set"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << said;
}

long threads_now() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator{});
}

// Of its own: Pango loads the system's fonts on a thread of its own, once for the process.
TEST(InMemory, AWindowInMemoryStartsNoThreadThoughItsTonesPlay) {
    { const toolkit::Window fonts_loaded(toolkit::Desktop::in_memory); }
    const long before = threads_now();
    toolkit::Window window(toolkit::Desktop::in_memory);
    window.tone().play(880, 70);
    window.tone().play(990, 70);
    EXPECT_TRUE(window.tone().holding().has_value());
    EXPECT_EQ(threads_now(), before);
}

}  // namespace
