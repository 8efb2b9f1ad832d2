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

inline void headless() {
    setenv("SDL_AUDIODRIVER", "none", 0);
}

// Set before any benchmark opens its window.
inline const bool kHeadless = [] {
    headless();
    return true;
}();
