/*
 * Turns key names into game actions: space starts a new game at any moment, s flips the sound and
 * rewrites its label, and an arrow sets the heading unless it points straight back.
 */
#include "game/coilrun.hpp"

void Coilrun::handle_keypress(const toolkit::KeyEvent& event) {
    const std::string& key = event.keysym;
    if (key == "space") {
        reset_game();
    } else if (key == "s" || key == "S") {
        sound_on = !sound_on;
        canvas.set_text(sound_label, sound_label_text(sound_on));
    } else if (key == "Up" && direction != Direction::DOWN) {
        direction = Direction::UP;
    } else if (key == "Down" && direction != Direction::UP) {
        direction = Direction::DOWN;
    } else if (key == "Left" && direction != Direction::RIGHT) {
        direction = Direction::LEFT;
    } else if (key == "Right" && direction != Direction::LEFT) {
        direction = Direction::RIGHT;
    }
}
