#pragma once

#include <cstdlib>
#include <vector>

#include "game/coilrun.hpp"

// The board's cells along a serpentine path from the top-left corner: each cell is next to
// the one before it.
inline std::vector<Cell> serpentine() {
    std::vector<Cell> path;
    for (int row = 0; row < Coilrun::HEIGHT / Coilrun::SIZE; ++row) {
        for (int i = 0; i < Coilrun::WIDTH / Coilrun::SIZE; ++i) {
            const int column = row % 2 == 0 ? i : Coilrun::WIDTH / Coilrun::SIZE - 1 - i;
            path.push_back({column * Coilrun::SIZE, row * Coilrun::SIZE});
        }
    }
    return path;
}

// A body of `length` cells whose head, heading left, has a free cell in front of it.
inline std::vector<Cell> body_of(int length) {
    const std::vector<Cell> path = serpentine();
    return {path.begin() + 3, path.begin() + 3 + length};
}

// A game on a window in memory with a body of `length` cells, drawn, whose pictures come in
// turns from the laid-out body and from the body one step on, so that each differs from the
// one before as a tick's does, by a head and a tail.
struct TickingBoard {
    explicit TickingBoard(int length) : body(body_of(length)) {
        game.sound_on = false;
        lay_out();
        game.draw_objects();
    }

    void lay_out() {
        game.snake = body;
        game.direction = Direction::LEFT;
        game.food = {0, 0};
        game.running = true;
    }

    // Redraws the next picture of the turns.
    void redraw_in_turns() {
        lay_out();
        moved = !moved;
        if (moved) {
            game.move_snake();
        }
        game.draw_objects();
    }

    std::vector<Cell> body;
    toolkit::Window window{toolkit::Desktop::in_memory};
    Coilrun game{window, 1u};
    bool moved = false;
};

inline void headless() {
    setenv("SDL_AUDIODRIVER", "none", 0);
}

// Set before any benchmark opens its window.
inline const bool kHeadless = [] {
    headless();
    return true;
}();
