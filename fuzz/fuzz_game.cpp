// Drives a headless game with any sequence of keys and ticks, checking after every step that
// the game is still whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/invariants.hpp"
#include "toolkit/testing.hpp"

namespace {

const char* const kKeys[] = {"space",   "s",         "S",         "Up", "Down",   "Left",  "Right",
                             "Shift_L", "Control_R", "Caps_Lock", "x",  "Return", "KP_Up", ""};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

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
    // Tones would play in real time on a device; the fuzzer wants none, so sound starts off.
    game.handle_keypress({"s"});
    bool ticked = true;
    for (std::size_t i = 4; i < size; ++i) {
        if (data[i] % 2 == 0) {
            toolkit::testing::fire_next_timer(window);
            ticked = true;
        } else {
            const std::string key = kKeys[(data[i] / 2) % kKeyCount];
            toolkit::testing::deliver_key(window, {key});
            ticked = ticked && key != "space";
        }
        if (const std::string broken = broken_invariant(game, window, ticked); !broken.empty()) {
            fail(broken, i);
        }
    }
    return 0;
}
