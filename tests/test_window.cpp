/*
 * Tests the window's timers, size, key delivery and painting by feeding SDL's own event queue.
 * That queue is one for the whole process, which is why the helpers need no window to push to.
 * Tests of the loop must have a close request waiting or pushed by a timer, as that is what makes
 * run return.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/window.hpp"

namespace {

// SDL copies the event into its queue, so a local one will do. The fields not set here stay zero.
void push_key(SDL_Keycode key, Uint16 modifiers, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&event);
}

void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace

TEST(Window, TimersFireInDeadlineOrder) {
    toolkit::Window window;
    std::vector<int> fired;
    window.after(50, [&] { fired.push_back(50); });
    window.after(10, [&] { fired.push_back(10); });
    // Due at the same time as the one before it, and marked 11 to tell them apart: timers with
    // equal deadlines fire in the order they were armed.
    window.after(10, [&] { fired.push_back(11); });
    EXPECT_EQ(window.timers_armed(), 3u);
    EXPECT_EQ(window.next_timer_delay_ms(), 10);
    while (window.fire_next_timer()) {
    }
    EXPECT_EQ(fired, (std::vector<int>{10, 11, 50}));
    EXPECT_EQ(window.next_timer_delay_ms(), std::nullopt);
}

TEST(Window, CanvasSetsTheWindowSize) {
    toolkit::Window window;
    window.set_title("\xF0\x9F\x90\x8D Coilrun");
    toolkit::Canvas& canvas = window.create_canvas(600, 400, "#1a1a1a");
    EXPECT_EQ(&canvas, &window.canvas());
    EXPECT_EQ(window.size(), (toolkit::Size{600, 400}));
    EXPECT_EQ(window.title(), "\xF0\x9F\x90\x8D Coilrun");
    window.create_canvas(300, 200, "#1a1a1a");
    EXPECT_EQ(window.size(), (toolkit::Size{300, 200}));
}

TEST(Window, LoopDeliversAFloodOfKeysInOrderThenEndsOnClose) {
    toolkit::Window window;
    window.create_canvas(600, 400, "#1a1a1a");
    std::vector<std::string> seen;
    window.on_key([&](const toolkit::KeyEvent& event) { seen.push_back(event.keysym); });
    for (int i = 0; i < 1000; ++i) {
        // Odd rounds press s, and every other one of those has Shift: round 1 gives "S", round 3
        // gives "s". All but the first are marked as repeats, which must be delivered too.
        push_key(i % 2 ? SDLK_s : SDLK_SPACE, i % 4 == 1 ? KMOD_LSHIFT : KMOD_NONE, i > 0);
    }
    // Queued behind the keys, so all of them must be handed over before the loop ends.
    push_quit();
    window.run();
    ASSERT_EQ(seen.size(), 1000u);
    EXPECT_EQ(seen[0], "space");
    EXPECT_EQ(seen[1], "S");
    EXPECT_EQ(seen[3], "s");
}

TEST(Window, LoopRunsDueTimersAndTheirRepaint) {
    toolkit::Window window;
    toolkit::Canvas& canvas = window.create_canvas(600, 400, "#1a1a1a");
    int ticks = 0;
    // A named std::function, as the tick arms itself again; it is captured by reference and so has
    // to outlive the loop.
    std::function<void()> tick = [&] {
        canvas.create_rectangle(0, 0, 20, 20, "#4CAF50", "", "snake");
        if (++ticks == 3) {
            push_quit();
        }
        // Armed even after the close was pushed, so the count of 3 shows that the loop ends before
        // a fourth tick.
        window.after(0, tick);
    };
    window.after(0, tick);
    window.run();
    EXPECT_EQ(ticks, 3);
    // The last tick's drawing was painted before the loop returned.
    EXPECT_FALSE(canvas.changed());
    // Read back from the window's own pixels, as the screen got them.
    EXPECT_EQ(window.pixel_shown(10, 10), 0x4caf50u);
    EXPECT_EQ(window.pixel_shown(300, 300), 0x1a1a1au);
}

TEST(Window, CloseRequestIsSeenWithoutBeingTaken) {
    toolkit::Window window;
    EXPECT_FALSE(window.close_requested());
    push_quit();
    EXPECT_TRUE(window.close_requested());
    // Asked twice, as a check that took the request off the queue would answer no the second time.
    EXPECT_TRUE(window.close_requested());
}
