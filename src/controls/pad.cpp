#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "controls/stick.hpp"
#include "game/coilrun.hpp"

namespace {

// A quarter of its travel to count, and back within a fifth to stop counting.
constexpr double kPointsPast = 0.25;
constexpr double kStopsWithin = 0.20;
// How much more a neighbouring way must lead before it is taken: tan 55°, ten degrees past
// the diagonal.
constexpr double kTakesOverAt = 1.43;

Direction toward_larger_axis(double x, double y) {
    if (std::abs(x) >= std::abs(y)) {
        return x > 0 ? Direction::RIGHT : Direction::LEFT;
    }
    return y > 0 ? Direction::DOWN : Direction::UP;
}

// How far the stick reaches along a way: negative against it.
double along(Direction toward, double x, double y) {
    switch (toward) {
        case Direction::UP:
            return -y;
        case Direction::DOWN:
            return y;
        case Direction::LEFT:
            return -x;
        case Direction::RIGHT:
            break;
    }
    return x;
}

Direction opposite(Direction heading) {
    switch (heading) {
        case Direction::UP:
            return Direction::DOWN;
        case Direction::DOWN:
            return Direction::UP;
        case Direction::LEFT:
            return Direction::RIGHT;
        case Direction::RIGHT:
            break;
    }
    return Direction::LEFT;
}

std::optional<Direction> arrow_of(toolkit::PadButton button) {
    switch (button) {
        case toolkit::PadButton::up:
            return Direction::UP;
        case toolkit::PadButton::down:
            return Direction::DOWN;
        case toolkit::PadButton::left:
            return Direction::LEFT;
        case toolkit::PadButton::right:
            return Direction::RIGHT;
        default:
            return std::nullopt;
    }
}

// The buttons other than the arrows first: a restart or the sound, then the turns.
constexpr toolkit::PadButton kPadButtonsInOrder[] = {
    toolkit::PadButton::start, toolkit::PadButton::south, toolkit::PadButton::back,
    toolkit::PadButton::up,    toolkit::PadButton::down,  toolkit::PadButton::left,
    toolkit::PadButton::right};

const char* arrow_key(Direction toward) {
    switch (toward) {
        case Direction::UP:
            return "Up";
        case Direction::DOWN:
            return "Down";
        case Direction::LEFT:
            return "Left";
        case Direction::RIGHT:
            break;
    }
    return "Right";
}

}  // namespace

std::optional<Direction> stick_direction(double x, double y, std::optional<Direction> held) {
    if (std::hypot(x, y) < (held ? kStopsWithin : kPointsPast)) {
        return std::nullopt;
    }
    const Direction larger = toward_larger_axis(x, y);
    if (held && larger != *held && along(*held, x, y) > 0 &&
        along(larger, x, y) < along(*held, x, y) * kTakesOverAt) {
        return held;
    }
    return larger;
}

// The d-pad and the stick are the arrow keys, Start is Space and Back is S. South starts a new
// game only once the game is over: in play a stray press must not throw a game away.
void Coilrun::handle_pad(const toolkit::PadEvent& event) {
    using Kind = toolkit::PadEvent::Kind;
    if (event.kind == Kind::stick) {
        steer_by_stick(event);
    } else if (event.kind == Kind::gone) {
        std::erase_if(stick_directions,
                      [&event](const auto& held) { return held.first == event.pad; });
        forget_turn_held_back(event.pad, std::nullopt);
    } else if (event.kind == Kind::released) {
        forget_turn_held_back(event.pad, event.button);
    } else if (event.together != 0) {
        press_pad_buttons_together(event);
    } else {
        press_pad_button(event.button);
    }
}

// Presses seen together, in an order no one knows, are taken as a player most likely made them:
// the turn the snake can take now first, and one that would then send it straight back the way
// it came waits for the next step, so that a thumb rolled over the d-pad never kills the snake.
void Coilrun::press_pad_buttons_together(const toolkit::PadEvent& event) {
    const unsigned pressed = toolkit::pad_bit(event.button) | event.together;
    const Direction heading = direction;
    const auto turns_now = [heading](Direction turn) {
        return turn != heading && turn != opposite(heading);
    };
    std::optional<Direction> back;
    for (const toolkit::PadButton button : kPadButtonsInOrder) {
        if ((pressed & toolkit::pad_bit(button)) == 0) {
            continue;
        }
        const std::optional<Direction> turn = arrow_of(button);
        if (!turn) {
            press_pad_button(button);
        } else if (turns_now(*turn)) {
            handle_keypress({arrow_key(*turn)});
        } else if (*turn != heading) {
            back = turn;
        }
    }
    // The way back, after a turn taken now, runs into the neck: it waits for a step.
    if (back && *back == opposite(heading_stepped())) {
        turn_held_back = {event.pad, *back};
    } else if (back) {
        handle_keypress({arrow_key(*back)});
    }
}

void Coilrun::take_turn_held_back() {
    if (const auto held = std::exchange(turn_held_back, std::nullopt)) {
        handle_keypress({arrow_key(held->second)});
    }
}

void Coilrun::forget_turn_held_back(int pad, std::optional<toolkit::PadButton> button) {
    if (turn_held_back && turn_held_back->first == pad &&
        (!button || arrow_of(*button) == turn_held_back->second)) {
        turn_held_back.reset();
    }
}

// Entering a new way is one turn, as a key press is; staying in it turns no more.
void Coilrun::steer_by_stick(const toolkit::PadEvent& event) {
    const auto held =
        std::find_if(stick_directions.begin(), stick_directions.end(),
                     [&event](const auto& entry) { return entry.first == event.pad; });
    const std::optional<Direction> was =
        held == stick_directions.end() ? std::nullopt : std::optional<Direction>(held->second);
    const std::optional<Direction> now = stick_direction(event.x, event.y, was);
    if (now == was) {
        return;
    }
    if (!now) {
        stick_directions.erase(held);
        return;
    }
    if (held == stick_directions.end()) {
        stick_directions.emplace_back(event.pad, *now);
    } else {
        held->second = *now;
    }
    if (!event.held_over) {
        handle_keypress({arrow_key(*now)});
    }
}

void Coilrun::press_pad_button(toolkit::PadButton button) {
    using toolkit::PadButton;
    switch (button) {
        case PadButton::up:
            handle_keypress({"Up"});
            break;
        case PadButton::down:
            handle_keypress({"Down"});
            break;
        case PadButton::left:
            handle_keypress({"Left"});
            break;
        case PadButton::right:
            handle_keypress({"Right"});
            break;
        case PadButton::start:
            handle_keypress({"space"});
            break;
        case PadButton::south:
            if (!running) {
                handle_keypress({"space"});
            }
            break;
        case PadButton::back:
            handle_keypress({"s"});
            break;
        default:
            break;
    }
}
