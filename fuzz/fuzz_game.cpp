// Drives a headless game with any sequence of keys and ticks, checking after every step that
// the game is still whole, and every few steps that its picture matches it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/support/invariants.hpp"
#include "toolkit/testing.hpp"

namespace {

const char* const kKeys[] = {"space",   "s",         "S",         "Up", "Down",   "Left",  "Right",
                             "Shift_L", "Control_R", "Caps_Lock", "x",  "Return", "KP_Up", ""};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];
// The picture's checks walk the whole canvas. A wrong label or banner stays until the next
// restart and a wrong set of items mostly until the next tick, so looking every so many
// steps, and at the end, finds them at a fraction of the cost.
constexpr std::size_t kStepsBetweenPictureChecks = 16;

[[noreturn]] void fail(const std::string& what, std::size_t step) {
    std::fprintf(stderr, "broken after step %zu: %s\n", step, what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "none", 1);
    return 0;
}

// Byte by byte: an even byte is a tick; an odd one a key press chosen by its upper bits. The
// first four bytes seed the food.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const std::uint32_t seed =
        data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
    toolkit::Window window{toolkit::Desktop::in_memory};
    Coilrun game(window, seed);
    bool ticked = true;
    for (std::size_t i = 4; i < size; ++i) {
        if (data[i] % 2 == 0) {
            toolkit::testing::fire_next_timer(window);
            ticked = true;
        } else {
            const std::string key = kKeys[(data[i] / 2) % kKeyCount];
            toolkit::testing::press_key(window, {key});
            ticked = ticked && key != "space";
        }
        if (const std::string broken = broken_rule(game, window); !broken.empty()) {
            fail(broken, i);
        }
        if (i % kStepsBetweenPictureChecks == 0 || i + 1 == size) {
            if (const std::string broken = broken_picture(game, ticked); !broken.empty()) {
                fail(broken, i);
            }
        }
    }
    return 0;
}
