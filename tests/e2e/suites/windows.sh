#!/usr/bin/env bash
# What only the Windows game has, played for real under Wine in a private X server with a
# private PulseAudio that Wine's driver reaches: its first picture, its food smoothed by hand,
# a DPI change while it plays, and no sound server at all. What every desktop has is checked
# by shared.sh through drivers/wine.sh.
# Usage: windows.sh COILRUN.EXE PROBE TONES WINE_RUN TELL.EXE
EXE=$1
TONES=$3
WINE_RUN=$4
TELL=$5
source "$(dirname "$0")/../lib/desktop_suite.sh" "$1" "$2"
source "$(dirname "$0")/../lib/pulse.sh"
tear_down_with stop_sound_server

source "$(dirname "$0")/../drivers/wine.sh" "$WINE_RUN" "$TELL"
picture_is_sharp_at() { picture_is "$1" "$2" && sharpness; }

start_x
start_sound_server
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
# The first program run makes the prefix, in some ten seconds.
set_desktop_dpi 96

start_windows_game || { echo "FAIL - the game did not start under Wine"; exit 1; }
drawn_at_once() { [[ -n "$SHOWN_AT" ]] && within 0.3 has_drawn_a_snake; }
check "the window's first picture already holds the snake" drawn_at_once
measure_baselines start_windows_game
# At 1x a cell is 20 pixels: the food's round edge shows pixels that are none of its two
# colours nor the background, as on Linux; GDI's own ovals would have none.
food_is_smoothed() {
  local row col x y blended
  read -r row col < <(cells | awk '{ i = index($0, "F"); if (i) { print NR - 1, i - 1; exit } }')
  [[ -n "$row" ]] || return 1
  x=$((col * 20)) y=$((row * 20))
  blended=$(probe "$WID" other 1a1a1a,ff5252,c62828 "$x" "$y" $((x + 20)) $((y + 20)))
  echo "       $blended pixels of the food's cell blend its colours"
  ((blended > 0))
}
check "the food's round edge is smoothed" food_is_smoothed

# The window takes the rectangle Windows suggests, whose frame is drawn for 144 dpi: under
# Wine, which draws it for 96, the client comes out a few pixels larger than 900 x 600, and
# the picture, at 1.5 times, is centred in it.
grown_to_1_5() { find_picture && ((AREA_W >= 900 && AREA_W < 920 && AREA_H >= 600 && AREA_H < 620)); }
follows_dpi_change() {
  wine_run_to_its_end "$TELL" dpi 144 || return 1
  within 3 grown_to_1_5 || { echo "       the picture is $AREA_W x $AREA_H"; return 1; }
  focus_picture
  sharpness
}
check "told the DPI is now 144, it is drawn at 1.5 times, sharp" follows_dpi_change

# Made wider than the board: the board at 500 pixels high, centred, its edges against a black
# surround left and right.
in_a_black_surround() {
  find_picture && ((AREA_W == 750 && AREA_H == 500)) || return 1
  local shot left right
  shot=$(picture_source)
  left=$(PROBE_AREA= probe "$shot" other 000000 $((AREA_X - 20)) "$AREA_Y" "$AREA_X" $((AREA_Y + AREA_H)))
  right=$(PROBE_AREA= probe "$shot" other 000000 $((AREA_X + AREA_W)) "$AREA_Y" \
    $((AREA_X + AREA_W + 20)) $((AREA_Y + AREA_H)))
  echo "       the board 750 x 500 at ($AREA_X, $AREA_Y); not black beside it: $left left, $right right"
  ((left == 0 && right == 0))
}
wider_than_the_board() {
  wine_run_to_its_end "$TELL" size 1000 500 || return 1
  within 3 in_a_black_surround
}
retry "made 1000 x 500, the board is centred in a black surround" 3 "$RACE_RESIZED" \
  wider_than_the_board

stop_game

without_a_sound_server() {
  stop_sound_server
  start_windows_game || return 1
  game_over_now
  within "$(banner_limit)" game_over_banner_up || within 2 game_over_banner_up || return 1
  keys space
  eventually has_drawn_a_snake || return 1
  sed 's/^/       game: /' "$WORK/game.log"
  [[ "$(grep -c '^coilrun: no sound' "$WORK/game.log")" == 1 ]]
}
check "with no sound server it says so in one line and plays on" without_a_sound_server
stop_game

finish
