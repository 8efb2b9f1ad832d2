/*
 * Puts the game on the canvas as items. The two labels are made once per game and rewritten
 * through their kept ids, while the snake and food are removed by tag and made anew at each draw.
 */
#include "game/coilrun.hpp"

namespace {

const toolkit::Font kScoreFont{"Arial", 14};
const toolkit::Font kSoundFont{"Arial", 12};
const toolkit::Font kBannerFont{"Arial", 24};

constexpr const char* kLabelColour = "white";

}  // namespace

std::string Coilrun::score_label_text(int score) {
    return "Score: " + std::to_string(score);
}

std::string Coilrun::sound_label_text(bool sound_on) {
    return std::string("(S)Sound: ") + (sound_on ? "ON" : "OFF");
}

std::string Coilrun::banner_text(int score) {
    return "GAME OVER\n" + score_label_text(score) +
           "\nPress SPACE to Restart\nDesigned by Tovasko";
}

// Called by reset_game() once the canvas is emptied: the ids kept until then name deleted items,
// and eat() and handle_keypress() need the new ones.
void Coilrun::create_labels() {
    score_text = canvas.create_text(50, 20, score_label_text(score), kScoreFont, kLabelColour);
    sound_label =
        canvas.create_text(WIDTH - 70, 20, sound_label_text(sound_on), kSoundFont, kLabelColour);
}

// The banner's id is not kept, as the banner goes when reset_game() deletes everything.
void Coilrun::show_banner() {
    canvas.create_text(WIDTH / 2, HEIGHT / 2, banner_text(score), kBannerFont, kLabelColour);
}

void Coilrun::draw_objects() {
    canvas.delete_tag("snake");
    canvas.delete_tag("food");
    for (const Cell& cell : snake) {
        canvas.create_rectangle(cell.x, cell.y, cell.x + SIZE, cell.y + SIZE, SEGMENT_FILL,
                                SEGMENT_OUTLINE, "snake");
    }
    canvas.create_oval(food.x, food.y, food.x + SIZE, food.y + SIZE, FOOD_FILL, FOOD_OUTLINE,
                       "food");
}
