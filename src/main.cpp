#include <cstdio>
#include <string>

#include "game/coilrun.hpp"
#include "toolkit/window.hpp"

int main() {
    try {
        toolkit::Window window(COILRUN_APP_ID);
        window.tone().on_silent([](const std::string& reason) {
            std::fprintf(stderr, "coilrun: no sound, playing silently: %s\n", reason.c_str());
        });
        Coilrun game(window);
        window.run();
    } catch (const toolkit::WindowError& error) {
        std::fprintf(stderr, "coilrun: cannot open a window: %s\n", error.what());
        return 1;
    }
    return 0;
}
