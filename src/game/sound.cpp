#include "game/coilrun.hpp"

void Coilrun::play_sound(int freq, int duration) {
    if (sound_on) {
        root.tone().play(freq, duration);
    }
}

// A pad that can shakes with each cue, as long as it sounds; S switches both.
void Coilrun::play_rumble(double light, double heavy, int duration) {
    if (sound_on) {
        root.rumble(light, heavy, duration);
    }
}

void Coilrun::play_sound_eat() {
    play_sound(880, 70);
    play_sound(990, 70);
    play_rumble(0.35, 0.0, 140);
}

void Coilrun::play_sound_gameover() {
    play_sound(300, 200);
    play_sound(200, 200);
    play_rumble(0.6, 1.0, 400);
}
