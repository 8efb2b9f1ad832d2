/*
 * Sets the game up on a window and runs its tick: the constructor prepares the board, hooks up
 * input and enters the loop, which from then on arms itself again each time it runs.
 */
#include "game/coilrun.hpp"

namespace {

// Hands the window back so that the title is set while root is initialised, before the canvas is
// created.
toolkit::Window& titled(toolkit::Window& window) {
    window.set_title(Coilrun::TITLE);
    return window;
}

std::mt19937 seeded(std::optional<std::uint32_t> seed) {
    if (seed) {
        return std::mt19937(*seed);
    }
    std::random_device device;
    return std::mt19937(device());
}

}  // namespace

Coilrun::Coilrun(toolkit::Window& window, std::optional<std::uint32_t> seed)
    : root(titled(window)),
      canvas(root.create_canvas(WIDTH, HEIGHT, BACKGROUND, SIZE)),
      score(0),
      sound_on(true),
      running(true),
      random_source(seeded(seed)) {
    reset_game();
    root.on_key([this](const toolkit::KeyEvent& event) { handle_keypress(event); });
    root.on_stroke([this](const toolkit::StrokeEvent& event) { handle_stroke(event); });
    root.on_tap([this](const toolkit::TapEvent& event) { handle_tap(event); });
    root.on_pad([this](const toolkit::PadEvent& event) { handle_pad(event); });
    game_loop();
}

void Coilrun::game_loop() {
    if (running) {
        move_snake();
        draw_objects();
        take_turn_held_back();
    }
    // Armed even when the game is over, so a restarted game moves again on this same chain.
    root.after(SPEED, [this] { game_loop(); });
}
