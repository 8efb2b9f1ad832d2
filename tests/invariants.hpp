/*
 * Checks a game's state against itself, its armed timers and the items on its canvas, stopping at
 * the first rule that fails. The order matters: the item count at the end relies on both labels
 * having been found.
 */
#pragma once

#include <set>
#include <string>
#include <utility>

#include "game/coilrun.hpp"
#include "toolkit/testing.hpp"

// What must hold of a game after any sequence of ticks and keys. Returns what broke, or an
// empty string.
inline std::string broken_invariant(const Coilrun& game, const toolkit::Window& window,
                                    bool ticked_since_restart) {
    std::set<std::pair<int, int>> cells;
    for (const Cell& cell : game.snake) {
        if (cell.x < 0 || cell.x >= Coilrun::WIDTH || cell.y < 0 || cell.y >= Coilrun::HEIGHT ||
            cell.x % Coilrun::SIZE != 0 || cell.y % Coilrun::SIZE != 0) {
            return "a body cell is off the board";
        }
        // The insert reports false when the set already holds that position.
        if (!cells.insert({cell.x, cell.y}).second) {
            return "two body cells coincide";
        }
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
    const std::size_t segments = game.canvas.count_tagged("snake");
    const std::size_t foods = game.canvas.count_tagged("food");
    // Until the first tick after a restart the canvas must hold no segments or food, though the
    // body already has its cells.
    if (ticked_since_restart ? (segments != game.snake.size() || foods != 1)
                             : (segments != 0 || foods != 0)) {
        return "segments or food do not match the body";
    }
    // The 2 stands for the labels. With a score of 0 after a tick, 6 items less 2, 3 segments and
    // 1 food leave 0 banners.
    const std::size_t banners = game.canvas.items().size() - 2 - segments - foods;
    if (banners != (game.running ? 0u : 1u)) {
        return "the banner is not shown exactly when the game is over";
    }
    return {};
}
