/*
 * Lists the cells of a fixed snake, then draws each as a square on a canvas 160 units a side, with
 * the food last as an oval.
 */
#include "app/icon.hpp"

#include <vector>

#include "game/coilrun.hpp"

namespace {

constexpr int kGrid = 8;  // the icon is a board of 8 x 8 cells
constexpr int kCell = 20;
constexpr int kSide = kGrid * kCell;

struct Spot {
    int column;
    int row;
};

// From the tail at the outer corner, a coil that winds inwards to the head, facing the food.
std::vector<Spot> coil() {
    std::vector<Spot> path;
    // Leaves out `to`, which the next run adds as its own start, so no corner is listed twice: (1,
    // 6) to (1, 3) gives rows 6, 5 and 4. The two must share a row or a column, or the loop can
    // miss `to` and never end.
    const auto run = [&path](Spot from, Spot to) {
        const int dc = (to.column > from.column) - (to.column < from.column);
        const int dr = (to.row > from.row) - (to.row < from.row);
        for (Spot s = from; s.column != to.column || s.row != to.row;
             s = {s.column + dc, s.row + dr}) {
            path.push_back(s);
        }
    };
    run({1, 1}, {6, 1});
    run({6, 1}, {6, 6});
    run({6, 6}, {1, 6});
    run({1, 6}, {1, 3});
    run({1, 3}, {4, 3});
    // No run follows to add this last end, the head.
    path.push_back({4, 3});
    return path;
}

// A cell the coil leaves free, two below the head.
const Spot kFood{4, 5};

}  // namespace

toolkit::Canvas icon_picture() {
    toolkit::Canvas canvas(kSide, kSide, Coilrun::BACKGROUND);
    for (const Spot& s : coil()) {
        canvas.create_rectangle(s.column * kCell, s.row * kCell, (s.column + 1) * kCell,
                                (s.row + 1) * kCell, Coilrun::SEGMENT_FILL,
                                Coilrun::SEGMENT_OUTLINE);
    }
    canvas.create_oval(kFood.column * kCell, kFood.row * kCell, (kFood.column + 1) * kCell,
                       (kFood.row + 1) * kCell, Coilrun::FOOD_FILL, Coilrun::FOOD_OUTLINE);
    return canvas;
}
