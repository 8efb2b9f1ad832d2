#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "support/game_fixture.hpp"
#include "support/invariants.hpp"
#include "toolkit/testing.hpp"

namespace {

std::size_t heap_in_use() {
    return mallinfo2().uordblks;
}

std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// S is left out: the sound stays off, so the cues do not stretch the run.
const char* const kKeys[] = {"Up", "Down", "Left", "Right", "space", "Shift_L", "x"};

}  // namespace

// A long session of random play, each tick painted onto the window's frame as the loop paints
// it: nothing may pile up, neither items, nor layouts, nor memory.
TEST_F(GameTest, HundredThousandTicksOfRandomPlayStayFlat) {
    press("s");
    // Fonts are found on a thread of their own once text is first laid out; that work is done
    // before anything is measured, or it would count as growth.
    const Picture fonts_loaded(game.canvas);
    std::mt19937 keys(99);
    std::uniform_int_distribution<int> pick(0, 40);
    std::size_t heap_early = 0;
    std::size_t resident_early = 0;
    std::size_t most_items = 0;
    for (int i = 0; i < 100000; ++i) {
        const int choice = pick(keys);
        if (choice < 7) {
            press(kKeys[choice]);
        }
        tick();
        toolkit::testing::present_now(window);
        most_items = std::max(most_items, game.canvas.items().size());
        if (i == 10000) {
            heap_early = heap_in_use();
            resident_early = resident_bytes();
        }
        if (i % 997 == 0) {
            ASSERT_EQ(broken_invariant(game, window, true), "") << "after tick " << i;
        }
    }
    EXPECT_FALSE(game.canvas.changed()) << "every tick was put on screen";
    EXPECT_LE(game.canvas.items().size(), 2u + 600u + 1u + 1u);
    EXPECT_LE(most_items, 2u + 600u + 1u + 1u);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine on purpose, so memory only grows here;
    // its leak checker looks at what is left at the end instead.
    (void)heap_early;
    (void)resident_early;
#else
    // Some slack for the allocator's own bookkeeping; growth per tick would be megabytes.
    EXPECT_LT(heap_in_use(), heap_early + 64 * 1024);
    EXPECT_LT(resident_bytes(), resident_early + 1024 * 1024);
#endif
}
