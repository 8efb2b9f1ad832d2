// Plays a seeded game headless, steering for the food, and paints the picture it reaches:
//   coilrun_screenshot OUT.png [TICKS] [SCALE]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/coilrun.hpp"
#include "toolkit/paint/cairo/cairo_rasterizer.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/window.hpp"

namespace {

// Heads for the food along x first, then y, never straight back.
std::string steer_towards_food(const Coilrun& game) {
    const Cell head = game.snake.front();
    if (head.x != game.food.x && game.direction != Direction::LEFT &&
        game.direction != Direction::RIGHT) {
        return head.x < game.food.x ? "Right" : "Left";
    }
    if (head.x == game.food.x && head.y != game.food.y &&
        (game.direction == Direction::LEFT || game.direction == Direction::RIGHT)) {
        return head.y < game.food.y ? "Down" : "Up";
    }
    return "none";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: coilrun_screenshot OUT.png [TICKS] [SCALE]\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "none", 1);
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 160;
    const double scale = argc > 3 ? std::atof(argv[3]) : 1.0;
    toolkit::Window window{toolkit::Desktop::in_memory};
    Coilrun game(window, 7u);
    game.sound_on = false;
    for (int i = 0; i < ticks && game.running; ++i) {
        toolkit::testing::press_key(window, {steer_towards_food(game)});
        toolkit::testing::fire_next_timer(window);
    }
    game.sound_on = true;
    game.canvas.set_text(game.sound_label, Coilrun::sound_label_text(true));
    toolkit::cairo::write_png(game.canvas, argv[1], scale);
    std::printf("score %d after %d ticks\n", game.score, ticks);
    return 0;
}
