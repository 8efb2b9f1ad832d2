#!/usr/bin/env bash
# Plays the built game in a real X server with real key presses, reading what a player sees.
source "$(dirname "$0")/lib.sh" "$@"

start_x
start_game

window_is_600_by_400() {
  [[ "$(xdotool getwindowgeometry "$WID" | awk '/Geometry/ { print $2 }')" == 600x400 ]]
}
check "the window is 600 x 400 and titled with the snake" \
  bash -c "window_name=\$(xdotool getwindowname $WID); [[ \$window_name == '🐍 Coilrun' ]]"
check "the window's picture is 600 x 400" window_is_600_by_400

snake_walks_along_row_5() {
  local before after
  before=$(cells)
  sleep 0.35
  after=$(cells)
  [[ "$(segment_rows)" == "5 " && "$before" != "$after" ]]
}
check "by itself the snake walks right along its row" snake_walks_along_row_5

labels_read_score_0_and_sound_on() {
  text_shown 50 20 14 "Score: 0" 0 5 110 35 && text_shown 530 20 12 "(S)Sound: ON" 440 5 600 35
}
restart_shows_fresh_labels() {
  restart_clear_of_labels && eventually labels_read_score_0_and_sound_on
}
retry "the labels read \"Score: 0\" and \"(S)Sound: ON\"" 5 "$RACE_STEP" \
  restart_shows_fresh_labels

retry "Down turns the snake down" 3 "$RACE_PRESS" turns_down

check "Left while heading right changes nothing" refuses_reversal

sound_label_toggles() {
  local on
  restart_clear_of_labels || return 1
  on=$(region 440 5 600 35)
  keys s
  eventually text_shown 530 20 12 "(S)Sound: OFF" 440 5 600 35 || return 1
  keys shift+s
  eventually region_is 440 5 600 35 "$on"
}
retry "S switches the label to \"(S)Sound: OFF\" and Shift+S back" 3 "$RACE_PRESS" \
  sound_label_toggles

quick_turn_ends_the_game() {
  game_over_now
  sleep 0.7
  game_over_banner_up
}
retry "Up then Left within one tick ends the game with the banner" 5 "$RACE_QUICK_TURN" \
  quick_turn_ends_the_game

banner_stays_and_space_restarts() {
  local shown
  shown=$(region 150 110 450 290)
  sleep 0.3
  [[ "$(region 150 110 450 290)" == "$shown" ]] || return 1
  restart_clear_of_labels && eventually no_banner_and_score_0
}
no_banner_and_score_0() {
  [[ "$(banner_white)" == 0 ]] && text_shown 50 20 14 "Score: 0" 0 5 110 35
}
check "the picture stays after game over and Space restarts with \"Score: 0\"" \
  banner_stays_and_space_restarts

survives_a_flood_of_keys() {
  local flood=() names=(Up Down Left Right space s S shift+s ctrl+s a Return Escape Tab F1 KP_Up)
  for i in $(seq 400); do flood+=("${names[RANDOM % ${#names[@]}]}"); done
  keys "${flood[@]}"
  keys space
  # The flood may hold several game overs, each with its cue to sit through first.
  within 15 has_drawn_a_snake && kill -0 "$GAME_PID"
}
check "a flood of 400 random key presses leaves the game running and drawing" \
  survives_a_flood_of_keys

closes_at_once() {
  local asked=$EPOCHREALTIME
  close_window
  await_end 1 "$asked" && [[ $ENDED_STATUS == 0 ]]
}
check "closing the window ends the game at once with status 0" closes_at_once

finish
