#pragma once

#include <array>
#include <string>

#include "game/coilrun.hpp"
#include "toolkit/testing.hpp"

// What must hold of a game after any sequence of ticks and keys. Each returns what broke, or
// an empty string.

// Cheap enough for after every step: the body, the score, the tick and the labels.
inline std::string broken_rule(const Coilrun& game, const toolkit::Window& window) {
    constexpr int kColumns = Coilrun::WIDTH / Coilrun::SIZE;
    constexpr int kRows = Coilrun::HEIGHT / Coilrun::SIZE;
    std::array<bool, kColumns * kRows> taken{};
    for (const Cell& cell : game.snake) {
        if (cell.x < 0 || cell.x >= Coilrun::WIDTH || cell.y < 0 || cell.y >= Coilrun::HEIGHT ||
            cell.x % Coilrun::SIZE != 0 || cell.y % Coilrun::SIZE != 0) {
            return "a body cell is off the board";
        }
        bool& here = taken[(cell.y / Coilrun::SIZE) * kColumns + cell.x / Coilrun::SIZE];
        if (here) {
            return "two body cells coincide";
        }
        here = true;
    }
    if (game.snake.size() != static_cast<std::size_t>(3 + game.score)) {
        return "the body is not 3 cells plus the score long";
    }
    if (toolkit::testing::timers_armed(window) != 1) {
        return "not exactly one tick is armed";
    }
    const toolkit::Item* score = game.canvas.find(game.score_text);
    const toolkit::Item* sound = game.canvas.find(game.sound_label);
    if (!score || score->text != Coilrun::score_label_text(game.score)) {
        return "the score label is missing or wrong";
    }
    if (!sound || sound->text != Coilrun::sound_label_text(game.sound_on)) {
        return "the sound label is missing or wrong";
    }
    return {};
}

// Walks every item on the canvas: a segment per body cell and one food once a tick has drawn
// them, and the banner exactly while the game is over.
inline std::string broken_picture(const Coilrun& game, bool ticked_since_restart) {
    const std::size_t segments = game.canvas.count_tagged("snake");
    const std::size_t foods = game.canvas.count_tagged("food");
    if (ticked_since_restart ? (segments != game.snake.size() || foods != 1)
                             : (segments != 0 || foods != 0)) {
        return "segments or food do not match the body";
    }
    const std::size_t banners = game.canvas.items().size() - 2 - segments - foods;
    if (banners != (game.running ? 0u : 1u)) {
        return "the banner is not shown exactly when the game is over";
    }
    return {};
}

inline std::string broken_invariant(const Coilrun& game, const toolkit::Window& window,
                                    bool ticked_since_restart) {
    std::string broken = broken_rule(game, window);
    return broken.empty() ? broken_picture(game, ticked_since_restart) : broken;
}
