/*
 * Holds the rules of one step on a board whose edges wrap. Cells are pixel corners in multiples of
 * SIZE, and the head is snake[0]. A step ends the game on a body hit; otherwise the new head goes
 * in front and the tail is dropped unless food was eaten.
 */
#include <algorithm>

#include "game/coilrun.hpp"

namespace {

const Cell kStartingBody[] = {{100, 100}, {80, 100}, {60, 100}};

int wrap(int value, int bound) {
    // The second remainder is for negative values: left from 0 is -20, and (-20 + 600) % 600 gives
    // 580, the last column.
    return ((value % bound) + bound) % bound;
}

}  // namespace

void Coilrun::reset_game() {
    // Takes the labels away too, so create_labels() has to follow.
    canvas.delete_all();
    score = 0;
    create_labels();
    snake.assign(std::begin(kStartingBody), std::end(kStartingBody));
    direction = Direction::RIGHT;
    spawn_food();
    running = true;
}

void Coilrun::spawn_food() {
    // Both bounds are inclusive: columns 0 to 29 and rows 0 to 19, so the furthest cell is (580,
    // 380).
    std::uniform_int_distribution<int> column(0, WIDTH / SIZE - 1);
    std::uniform_int_distribution<int> row(0, HEIGHT / SIZE - 1);
    const int x = column(random_source) * SIZE;
    const int y = row(random_source) * SIZE;
    food = {x, y};
}

Cell Coilrun::step_from(Cell head, Direction heading) {
    switch (heading) {
        case Direction::UP:
            head.y -= SIZE;
            break;
        case Direction::DOWN:
            head.y += SIZE;
            break;
        case Direction::LEFT:
            head.x -= SIZE;
            break;
        case Direction::RIGHT:
            head.x += SIZE;
            break;
    }
    return {wrap(head.x, WIDTH), wrap(head.y, HEIGHT)};
}

bool Coilrun::on_body(Cell cell) const {
    return std::find(snake.begin(), snake.end(), cell) != snake.end();
}

// Uses the same wrapping step as the move, so crossing an edge is still recognised: neck at 580
// and head at 0 is RIGHT. Needs two segments.
Direction Coilrun::heading_stepped() const {
    const Cell head = snake[0];
    const Cell neck = snake[1];
    if (step_from(neck, Direction::UP) == head) {
        return Direction::UP;
    }
    if (step_from(neck, Direction::DOWN) == head) {
        return Direction::DOWN;
    }
    if (step_from(neck, Direction::LEFT) == head) {
        return Direction::LEFT;
    }
    return Direction::RIGHT;
}

void Coilrun::move_snake() {
    const Cell head = step_from(snake.front(), direction);
    // The tail counts too: it has not left its cell yet when the head arrives.
    if (on_body(head)) {
        game_over();
        return;
    }
    snake.insert(snake.begin(), head);
    if (head == food) {
        eat();
    } else {
        snake.pop_back();
    }
}

void Coilrun::eat() {
    score += 1;
    canvas.set_text(score_text, score_label_text(score));
    spawn_food();
    play_sound_eat();
}

void Coilrun::game_over() {
    running = false;
    play_sound_gameover();
    show_banner();
}
