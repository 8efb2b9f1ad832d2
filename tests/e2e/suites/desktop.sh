#!/usr/bin/env bash
# The game as a desktop program: resized it scales sharply, without sound it plays on.
source "$(dirname "$0")/../lib/desktop_suite.sh" "$@"

start_x
E2E_AUDIODRIVER=none
export SDL_AUDIODRIVER=none
start_game
measure_baselines start_game

size_is() { [[ "$(xdotool getwindowgeometry "$WID" | awk '/Geometry/ { print $2 }')" == "$1" ]]; }
resize_to() {
  xdotool windowmove "$WID" 0 0 windowsize "$WID" "$1" "$2"
  within 2 size_is "$1x$2"
  steps_seen 2 # a tick or two at the new size
}
other() { probe "$WID" other "$@"; }

segments_are_sharp() { sharpness >/dev/null; }

at_twice_the_size() {
  resize_to 1200 800
  restart_clear_of_labels || return 1
  size_is 1200x800 && [[ "$(segment_rows)" == "5 " ]] && segments_are_sharp &&
    text_shown 50 20 14 "Score: 0" 0 5 110 35
}
retry "at 1200 x 800 the picture is twice as large, its cells sharp and its text the same" \
  3 "$RACE_RESIZED" at_twice_the_size

# Beside the board a surround of black, up to the board's own edge, where its colour begins.
at_one_and_a_half_with_margins() {
  resize_to 1200 600
  size_is 1200x600 && [[ "$(segment_rows)" == "5 " ]] && segments_are_sharp || return 1
  local left right edges
  left=$(other 000000 0 0 150 600)
  right=$(other 000000 1050 0 1200 600)
  # The board's first and last columns: its colour or an item's, never black.
  edges=$(($(other 000000 150 0 151 600) + $(other 000000 1049 0 1050 600)))
  echo "       not black in the surround: $left left, $right right; not black on the board's edges: $edges of 1200"
  ((left == 0 && right == 0 && edges == 1200))
}
retry "at 1200 x 600 the picture is 1.5 times as large, centred in a black surround up to its edge" \
  3 "$RACE_RESIZED" at_one_and_a_half_with_margins

# Sizes whose scale is no whole number: every cell the same whole number of pixels, the
# outline the scale rounded, no blended pixel on any segment.
sharp_at() {
  local width=$1 height=$2 sharp
  resize_to "$width" "$height"
  restart_clear_of_labels || return 1
  sharp=$(sharpness) || { echo "       $sharp"; return 1; }
  echo "       at ${width} x ${height}: $sharp"
  size_is "${width}x${height}" && text_shown 50 20 14 "Score: 0" 0 5 110 35
}
for size in "750 500" "777 533" "900 600" "1050 700"; do
  # shellcheck disable=SC2086
  retry "at ${size/ / x } every pixel of every segment is its fill or its outline" 3 \
    "$RACE_RESIZED" sharp_at $size
done

back_to_the_start_size() {
  resize_to 600 400
  size_is 600x400 && segments_are_sharp
}
retry "back at 600 x 400 it is painted as at the start" 3 "$RACE_RESIZED" \
  back_to_the_start_size

# The fatal tick comes within 100 ms of the keys; its silent cue holds it 400 ms, as a heard one.
plays_on_without_sound() {
  game_over_now
  within "$(banner_limit)" game_over_banner_up
}
retry "without a sound device a game plays to its end, a cue holding it no longer than it lasts" \
  5 "$RACE_QUICK_TURN" plays_on_without_sound

says_so_once() {
  [[ "$(grep -c 'no sound' "$WORK/game.log")" == 1 ]]
}
check "the missing sound device is reported once, not per tone" says_so_once

# SDL_AUDIODRIVER picks the sound output by name, as for any SDL program: a name SDL does not
# know leaves the game playing silently, with one line that names it.
an_unknown_sound_output_is_named() {
  stop_game
  SDL_AUDIODRIVER=nosuch start_game || return 1
  game_over_until "$(banner_limit)" game_over_banner_up || return 1
  sed 's/^/       game: /' "$WORK/game.log"
  [[ "$(wc -l <"$WORK/game.log")" == 1 ]] &&
    grep -q "^coilrun: no sound, playing silently: .*'nosuch'" "$WORK/game.log"
}
check "SDL_AUDIODRIVER naming no output SDL has leaves the game silent, with one line naming it" \
  an_unknown_sound_output_is_named
stop_game
start_game

opens_at_the_desktop_scale() {
  stop_game
  probe 0 set-dpi 192
  start_game
  local opened=0
  size_is 1200x800 && segments_are_sharp && opened=1
  probe 0 set-dpi 96
  [[ $opened == 1 ]]
}
check "on a desktop scaled to 2x (Xft.dpi 192) the window opens at 1200 x 800, sharp" \
  opens_at_the_desktop_scale

finish
