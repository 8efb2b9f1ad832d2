/*
 * Drives a window on the in-memory desktop and checks its loop: the order of timers and keys, when
 * a frame is sent, and when pads are read. Tests queue input first and then either call run, which
 * needs a queued close to return, or call step to go one turn at a time. Counters kept by the
 * testing helpers show what a turn did, so a test can also prove that nothing happened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "toolkit/testing.hpp"
#include "toolkit/window.hpp"

TEST(Window, TimersFireInDeadlineOrder) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    std::vector<int> fired;
    window.after(50, [&] { fired.push_back(50); });
    window.after(10, [&] { fired.push_back(10); });
    // The 11 is only a mark: this timer has the same 10 ms delay as the one before, so that the
    // result shows equal deadlines firing in the order they were set.
    window.after(10, [&] { fired.push_back(11); });
    EXPECT_EQ(toolkit::testing::timers_armed(window), 3u);
    EXPECT_EQ(toolkit::testing::next_timer_delay_ms(window), 10);
    // The condition does the work: each call fires one timer, and false means that none is left.
    while (toolkit::testing::fire_next_timer(window)) {
    }
    EXPECT_EQ(fired, (std::vector<int>{10, 11, 50}));
    EXPECT_EQ(toolkit::testing::next_timer_delay_ms(window), std::nullopt);
}

TEST(Window, CanvasSetsTheWindowSize) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    // The space after the last escape is needed: C is a hex digit, and right behind \x8D it would
    // be read as part of the escape.
    window.set_title("\xF0\x9F\x90\x8D Coilrun");
    toolkit::Canvas& canvas = window.create_canvas(600, 400, "#1a1a1a");
    EXPECT_EQ(&canvas, &window.canvas());
    EXPECT_EQ(window.size(), (toolkit::Size{600, 400}));
    EXPECT_EQ(window.title(), "\xF0\x9F\x90\x8D Coilrun");
    // A second canvas on the same window sets the size anew, so the window shrinks from 600 x 400
    // to 300 x 200.
    window.create_canvas(300, 200, "#1a1a1a");
    EXPECT_EQ(window.size(), (toolkit::Size{300, 200}));
}

TEST(Window, LoopDeliversAFloodOfKeysInOrderThenEndsOnClose) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    window.create_canvas(600, 400, "#1a1a1a");
    std::vector<std::string> seen;
    window.on_key([&](const toolkit::KeyEvent& event) { seen.push_back(event.keysym); });
    // Even turns queue "space" and odd ones "S", so the first and the last key handled, numbers 0
    // and 999, tell whether the order held.
    for (int i = 0; i < 1000; ++i) {
        toolkit::testing::queue_key(window, i % 2 ? "S" : "space");
    }
    toolkit::testing::queue_close(window);
    // Queued behind the close on purpose: if the loop still handled it, 1001 keys would be seen.
    toolkit::testing::queue_key(window, "Up");
    EXPECT_EQ(window.run().how, toolkit::Ending::How::closed);
    ASSERT_EQ(seen.size(), 1000u) << "keys behind the close are not handled";
    EXPECT_EQ(seen[0], "space");
    EXPECT_EQ(seen[999], "S");
}

struct QueuedKey {
    std::string keysym;
    bool repeat;
};

// `queued` is in the window before the loop starts; `handled` is the keysyms the key handler must
// then see, in order.
struct PileCase {
    const char* name;
    std::vector<QueuedKey> queued;
    std::vector<std::string> handled;
};

void PrintTo(const PileCase& c, std::ostream* out) {
    *out << c.name;
}

class PiledUpRepeats : public ::testing::TestWithParam<PileCase> {};

// What waited in the queue while the loop was held is handed over when it returns.
TEST_P(PiledUpRepeats, OnlyTheLastOfARunOfRepeatsIsHandledAndEveryPressInOrder) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    window.create_canvas(600, 400, "#1a1a1a");
    std::vector<std::string> seen;
    window.on_key([&](const toolkit::KeyEvent& event) { seen.push_back(event.keysym); });
    for (const QueuedKey& key : GetParam().queued) {
        toolkit::testing::queue_key(window, key.keysym, key.repeat);
    }
    // Goes in last, so that the whole pile is dealt with before the loop ends.
    toolkit::testing::queue_close(window);
    window.run();
    EXPECT_EQ(seen, GetParam().handled);
}

// A run of repeats is counted for each key by itself, and only a press of that same key ends it.
// In "APressEndsARun" two repeats become one, the press stays, and the next two become one: three
// in all. In "OtherKeysBetweenRepeatsKeepTheirPlace" Up and Left do not end the run of s, so its
// first two repeats go and the last stays behind Left.
INSTANTIATE_TEST_SUITE_P(
    Queues, PiledUpRepeats,
    ::testing::Values(
        PileCase{
            "RepeatsOfAHeldKey", {{"s", false}, {"s", true}, {"s", true}, {"s", true}}, {"s", "s"}},
        PileCase{"PressesAreNeverDropped",
                 {{"Up", false}, {"Left", false}, {"Up", false}, {"space", false}},
                 {"Up", "Left", "Up", "space"}},
        PileCase{"APressEndsARun",
                 {{"s", true}, {"s", true}, {"s", false}, {"s", true}, {"s", true}},
                 {"s", "s", "s"}},
        PileCase{"OtherKeysBetweenRepeatsKeepTheirPlace",
                 {{"s", true}, {"Up", false}, {"s", true}, {"Left", false}, {"s", true}},
                 {"Up", "Left", "s"}},
        PileCase{"TwoHeldKeysEachKeepTheirLast",
                 {{"s", true}, {"space", true}, {"s", true}, {"space", true}},
                 {"s", "space"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A flood of keys is taken in bounded helpings, with the timers run between them.
TEST(Window, AFloodOfKeysDoesNotStarveADueTimer) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    window.create_canvas(600, 400, "#1a1a1a");
    // Stays at -1 if the timer never runs, which the check against 0 below would catch.
    int keys_before_tick = -1;
    int keys = 0;
    // The tick falls due while the keys are being handled.
    window.on_key([&](const toolkit::KeyEvent&) {
        // Only the first key sets the timer, so it falls due with the rest of the flood still
        // queued. Were the queue emptied before timers ran, the count taken in the tick would be
        // 5000.
        if (++keys == 1) {
            window.after(0, [&] {
                keys_before_tick = keys;
                toolkit::testing::queue_close(window);
            });
        }
    });
    for (int i = 0; i < 5000; ++i) {
        toolkit::testing::queue_key(window, "x");
    }
    window.run();
    EXPECT_GE(keys_before_tick, 0);
    EXPECT_LT(keys_before_tick, 5000);
}

TEST(Window, LoopRunsDueTimersAndTheirRepaint) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    toolkit::Canvas& canvas = window.create_canvas(600, 400, "#1a1a1a");
    int ticks = 0;
    // A std::function and not a plain lambda, since the body names `tick` to set itself again. It
    // is captured by reference and so must outlive the run.
    std::function<void()> tick = [&] {
        canvas.create_rectangle(0, 0, 20, 20, "#4CAF50", "", "snake");
        if (++ticks == 3) {
            toolkit::testing::queue_close(window);
        }
        // Set even on the third tick, after the close is queued; the count of 3 below shows that
        // the close ends the loop before a fourth.
        window.after(0, tick);
    };
    window.after(0, tick);
    window.run();
    EXPECT_EQ(ticks, 3);
    // The last tick's drawing was painted before run returned, with no change left waiting.
    EXPECT_FALSE(canvas.changed());
    // Read back from the window's own pixels, as the screen got them.
    EXPECT_EQ(toolkit::testing::pixel_shown(window, 10, 10), 0x4caf50u);
    EXPECT_EQ(toolkit::testing::pixel_shown(window, 300, 300), 0x1a1a1au);
}

// A frame goes to the desktop only when what it shows changed: not for a step that changed
// nothing, nor for items drawn anew just as they were; a colour alone changed is sent.
TEST(Window, NothingIsSentToTheDesktopWhenNothingChanged) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    toolkit::Canvas& canvas = window.create_canvas(600, 400, "#1a1a1a", 20);
    // Deletes and makes the item anew each time, so the canvas is touched even when the picture
    // comes out the same.
    const auto draw = [&canvas](const char* fill) {
        canvas.delete_tag("cell");
        canvas.create_rectangle(100, 100, 120, 120, fill, "#2e7d32", "cell");
    };
    EXPECT_EQ(toolkit::testing::frames_shown(window), 0);
    draw("#4CAF50");
    toolkit::testing::present_now(window);
    const int first = toolkit::testing::frames_shown(window);
    EXPECT_EQ(first, 1) << "the first picture";

    toolkit::testing::present_now(window);
    draw("#4CAF50");
    toolkit::testing::present_now(window);
    // A whole turn of the loop must not send a frame either, just as the direct calls do not.
    window.step();
    EXPECT_EQ(toolkit::testing::frames_shown(window), first) << "nothing changed";

    draw("#ff5252");
    toolkit::testing::present_now(window);
    EXPECT_EQ(toolkit::testing::frames_shown(window), first + 1) << "a colour changed";
}

// A wake-up that brought the window nothing, as when the compositor lets go of a buffer, runs
// no timer, paints nothing and reads no pad, with a pad connected too.
TEST(Window, AWakeUpThatBroughtNothingIsOnlyThat) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    toolkit::Canvas& canvas = window.create_canvas(600, 400, "#1a1a1a", 20);
    canvas.create_rectangle(100, 100, 120, 120, "#4CAF50", "#2e7d32", "cell");
    ASSERT_EQ(toolkit::testing::frames_shown(window), 0);
    toolkit::testing::queue_pad(window, {toolkit::PadEvent::Kind::arrived, 1});
    int ticks = 0;
    window.after(100, [&ticks] { ++ticks; });
    // Takes the pad's arrival and shows the first picture, so that the counts read next are a
    // settled start for the empty wake-ups.
    window.step();
    ASSERT_EQ(toolkit::testing::pads_read(window), 1);
    const int frames = toolkit::testing::frames_shown(window);
    ASSERT_GE(frames, 1) << "the first picture";

    for (int wake = 0; wake < 5; ++wake) {
        window.step();
    }
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(toolkit::testing::frames_shown(window), frames);
    EXPECT_EQ(toolkit::testing::pads_read(window), 1);
    // The 100 ms timer is still waiting: the five steps neither fired nor dropped it.
    EXPECT_EQ(toolkit::testing::timers_armed(window), 1u);
}

// Without a pad the pads are looked for at the ticks, no more than once a second, and a pad
// plugged in is known within that second.
TEST(Window, WithoutAPadThePadsAreLookedForOnceASecondAtATick) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    window.create_canvas(60, 40, "#000000");
    auto now = toolkit::Window::Clock::now();
    // The pads' clock is read from `now`, so a test second passes by adding to it and not by
    // waiting.
    toolkit::testing::pads_clock(window, [&now] { return now; });
    bool arrived = false;
    window.on_pad([&arrived](const toolkit::PadEvent& event) {
        // Once true it stays true, whatever other pad events follow.
        arrived = arrived || event.kind == toolkit::PadEvent::Kind::arrived;
    });
    const auto tick = [&window, &now] {
        now += std::chrono::milliseconds(100);
        // An empty timer that is due at once makes the next step a tick; without it the step would
        // be a bare wake-up, at which no pads are looked for.
        window.after(0, [] {});
        window.step();
    };
    tick();
    const int first = toolkit::testing::pads_read(window);
    for (int ticks = 0; ticks < 30; ++ticks) {
        tick();
    }
    // Thirty ticks of 100 ms make three seconds, so at one look a second there are at most three.
    EXPECT_LE(toolkit::testing::pads_read(window) - first, 3) << "in three seconds of ticks";
    EXPECT_GE(toolkit::testing::pads_read(window) - first, 2);
    // With no timer set, the step asks for no timed wake-up.
    EXPECT_EQ(window.step().wait_ms, -1) << "looking for a pad wakes nothing";

    toolkit::testing::queue_pad(window, {toolkit::PadEvent::Kind::arrived, 3}, false);
    int ticks = 0;
    // Counts the ticks up to and including the one that brought the pad; ten are one second. The
    // limit of 20 ends the loop if the pad is never found.
    for (; ticks < 20 && !arrived; ++ticks) {
        tick();
    }
    EXPECT_TRUE(arrived);
    EXPECT_LE(ticks, 10) << "ticks of 100 ms before the pad was known";
}
