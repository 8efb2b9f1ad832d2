#!/usr/bin/env bash
# The game as a desktop program: resized it scales sharply, without sound it plays on.
source "$(dirname "$0")/lib.sh" "$@"

start_x
E2E_AUDIODRIVER=none
export SDL_AUDIODRIVER=none
start_game

resize_to() {
  xdotool windowmove "$WID" 0 0 windowsize "$WID" "$1" "$2"
  sleep 0.3
}
size_is() { [[ "$(xdotool getwindowgeometry "$WID" | awk '/Geometry/ { print $2 }')" == "$1" ]]; }
other() { "$PROBE" "$WID" other "$@"; }

# Window pixels of the first segment cell found in the board's row 5, at the given fit.
segment_edges_are_sharp() {
  local scale=$1 offset_x=$2 offset_y=$3 row column x y
  row=$(cells | sed -n 6p)
  column=$(awk -v r="$row" 'BEGIN { print index(r, "S") - 1 }')
  [[ $column -ge 0 ]] || return 1
  x=$(awk -v c="$column" -v s="$scale" -v o="$offset_x" 'BEGIN { print int(o + c * 20 * s) }')
  y=$(awk -v s="$scale" -v o="$offset_y" 'BEGIN { print int(o + 100 * s) }')
  local inner=$(awk -v s="$scale" 'BEGIN { print int(s + 0.999) }')
  local size=$(awk -v s="$scale" 'BEGIN { print int(20 * s) }')
  # Inside the outline only the fill; the whole cell only fill and outline, never a blend.
  [[ "$(other 4caf50 $((x + inner + 1)) $((y + inner + 1)) $((x + size - inner - 1)) $((y + size - inner - 1)))" == 0 ]] &&
    [[ "$(other 4caf50,2e7d32 $((x + inner)) $((y + inner)) $((x + size - inner)) $((y + size - inner)))" == 0 ]]
}

at_twice_the_size() {
  resize_to 1200 800
  size_is 1200x800 && [[ "$(segment_rows)" == "5 " ]] && segment_edges_are_sharp 2 0 0 &&
    text_shown 50 20 14 "Score: 0" 0 5 110 35
}
check "at 1200 x 800 the picture is twice as large, its cells sharp and its text the same" \
  at_twice_the_size

at_one_and_a_half_with_margins() {
  resize_to 1200 600
  size_is 1200x600 && [[ "$(segment_rows)" == "5 " ]] && segment_edges_are_sharp 1.5 150 0 &&
    [[ "$(other 1a1a1a 0 0 150 600)" == 0 && "$(other 1a1a1a 1050 0 1200 600)" == 0 ]]
}
check "at 1200 x 600 the picture is 1.5 times as large, centred between plain margins" \
  at_one_and_a_half_with_margins

back_to_the_start_size() {
  resize_to 600 400
  size_is 600x400 && segment_edges_are_sharp 1 0 0
}
check "back at 600 x 400 it is painted as at the start" back_to_the_start_size

plays_on_without_sound() {
  keys space
  sleep 0.15
  keys Up Left
  sleep 0.3
  [[ "$(banner_white)" -gt 800 ]]
}
retry "without a sound device a game plays to its end at once" 5 plays_on_without_sound

says_so_once() {
  [[ "$(grep -c 'no sound' "$WORK/game.log")" == 1 ]]
}
check "the missing sound device is reported once, not per tone" says_so_once

finish
