#include "game/coilrun.hpp"

namespace {

const char* arrow_toward(toolkit::Toward toward) {
    switch (toward) {
        case toolkit::Toward::up:
            return "Up";
        case toolkit::Toward::down:
            return "Down";
        case toolkit::Toward::left:
            return "Left";
        case toolkit::Toward::right:
            break;
    }
    return "Right";
}

}  // namespace

// A stroke is that arrow key, turns straight back refused alike.
void Coilrun::handle_stroke(const toolkit::StrokeEvent& event) {
    handle_keypress({arrow_toward(event.toward)});
}

// A tap on the sound label switches the sound; elsewhere it starts a new game once the game
// is over, and does nothing in play, where a stray touch must not throw a game away.
void Coilrun::handle_tap(const toolkit::TapEvent& event) {
    if (canvas.item_at(event.x, event.y, event.reach) == sound_label) {
        handle_keypress({"s"});
    } else if (!running) {
        handle_keypress({"space"});
    }
}
