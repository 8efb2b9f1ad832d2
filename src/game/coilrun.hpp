#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/canvas.hpp"
#include "toolkit/window.hpp"

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

enum class Direction { UP, DOWN, LEFT, RIGHT };

// The whole game: its board, its state and every rule, drawn on the window's canvas and
// driven by one chain of timer ticks.
class Coilrun {
  public:
    static constexpr int WIDTH = 600;
    static constexpr int HEIGHT = 400;
    static constexpr int SPEED = 100;
    static constexpr int SIZE = 20;

    static constexpr const char* TITLE = "\U0001F40D Coilrun";
    static constexpr const char* BACKGROUND = "#1a1a1a";
    static constexpr const char* SEGMENT_FILL = "#4CAF50";
    static constexpr const char* SEGMENT_OUTLINE = "#2e7d32";
    static constexpr const char* FOOD_FILL = "#ff5252";
    static constexpr const char* FOOD_OUTLINE = "#c62828";

    // Returns once the first tick has run and the next one is armed. A seed makes the food
    // positions repeatable; without one they differ from run to run.
    explicit Coilrun(toolkit::Window& window, std::optional<std::uint32_t> seed = std::nullopt);

    void game_loop();

    void reset_game();
    void spawn_food();
    void move_snake();
    void game_over();

    void play_sound(int freq, int duration);
    void play_sound_eat();
    void play_sound_gameover();
    void play_rumble(double light, double heavy, int duration);

    void draw_objects();

    void handle_keypress(const toolkit::KeyEvent& event);
    void handle_stroke(const toolkit::StrokeEvent& event);
    void handle_tap(const toolkit::TapEvent& event);
    void handle_pad(const toolkit::PadEvent& event);

    static std::string score_label_text(int score);
    static std::string sound_label_text(bool sound_on);
    static std::string banner_text(int score);

    toolkit::Window& root;
    toolkit::Canvas& canvas;
    int score = 0;
    toolkit::ItemId score_text = 0;
    bool sound_on = true;
    toolkit::ItemId sound_label = 0;
    bool running = true;
    std::vector<Cell> snake;
    Direction direction = Direction::RIGHT;
    Cell food;
    std::mt19937 random_source;
    // Where each pad's stick points, of the pads whose stick points anywhere: a few at most.
    std::vector<std::pair<int, Direction>> stick_directions;
    // A pad's turn pressed together with another that would have sent the snake straight back
    // the way it came: taken at the next step, if still held.
    std::optional<std::pair<int, Direction>> turn_held_back;

  private:
    void create_labels();
    void show_banner();
    static Cell step_from(Cell head, Direction heading);
    bool on_body(Cell cell) const;
    void eat();
    void steer_by_stick(const toolkit::PadEvent& event);
    void press_pad_button(toolkit::PadButton button);
    void press_pad_buttons_together(const toolkit::PadEvent& event);
    void take_turn_held_back();
    void forget_turn_held_back(int pad, std::optional<toolkit::PadButton> button);
    // The way the last step went, from the neck to the head.
    Direction heading_stepped() const;
};
