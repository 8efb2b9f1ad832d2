/*
 * Plays each cue as two tones, and drops a tone while the sound is off.
 */
#include "game/coilrun.hpp"

void Coilrun::play_sound(int freq, int duration) {
    if (sound_on) {
        root.tone().play(freq, duration);
    }
}

void Coilrun::play_sound_eat() {
    play_sound(880, 70);
    play_sound(990, 70);
}

void Coilrun::play_sound_gameover() {
    play_sound(300, 200);
    play_sound(200, 200);
}
