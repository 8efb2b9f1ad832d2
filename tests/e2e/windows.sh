#!/usr/bin/env bash
# The Windows game played for real under Wine in a private X server, with a private
# PulseAudio that Wine's driver reaches: its window at 96 and 144 dpi, its steps, keys and
# cues, a DPI change, a close, and no sound server at all.
# Usage: windows.sh COILRUN.EXE PROBE TONES WINE_RUN TELL.EXE
EXE=$1
TONES=$3
WINE_RUN=$4
TELL=$5
source "$(dirname "$0")/lib.sh" "$1" "$2"
source "$(dirname "$0")/pulse.sh"
trap 'stop_sound_server; cleanup' EXIT

# A prefix of the suite's own, where the desktop's DPI can be changed.
export COILRUN_WINE_ROOT=$WORK/wine COILRUN_WINE_AUDIO=pulse
mkdir -p "$COILRUN_WINE_ROOT"
wine_run() { "$WINE_RUN" "$@"; }
start_and_end_without_a_display() { DISPLAY= wine_run "$EXE"; }
set_desktop_dpi() {
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  # Read when the server starts.
  WINEPREFIX=$COILRUN_WINE_ROOT/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
}

# Starts the game and finds its picture inside the frame Wine draws round it.
start_windows_game() {
  wine_run "$EXE" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  SHOWN_AT=
  WID=$(timeout 20 xdotool search --sync --onlyvisible --name 'Coilrun' | head -1)
  if [[ -z "$WID" ]]; then
    echo "       no game window within 20 s:"
    sed 's/^/       game: /' "$WORK/game.log"
    return 1
  fi
  SHOWN_AT=$EPOCHREALTIME
  within 5 find_picture || { echo "       no picture in the window"; return 1; }
  focus_picture
}
# Wine ends a program on SIGTERM at once, with 143: the game is closed as Windows would close
# it, and anything but 0 is noted as a game that did not end cleanly.
stop_game() {
  [[ -n "$GAME_PID" ]] || return 0
  local status=0
  wine_run "$TELL" close >/dev/null 2>&1 || true
  if ! await_end 5 "$EPOCHREALTIME" >/dev/null; then
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    ENDED_STATUS="still running 5 s after it was closed"
  fi
  [[ "$ENDED_STATUS" == 0 ]] ||
    UNCLEAN+=("status $ENDED_STATUS: $(tail -c 600 "$WORK/game.log" 2>/dev/null | tr '\n' ' ')")
  GAME_PID=
}
picture_is_sharp_at() { picture_is "$1" "$2" && "$PROBE" "$WID" sharp; }

start_x
start_sound_server
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
# The first program run makes the prefix, in some ten seconds.
set_desktop_dpi 96

start_windows_game || { echo "FAIL - the game did not start under Wine"; exit 1; }
drawn_at_once() { [[ -n "$SHOWN_AT" ]] && within 0.3 has_drawn_a_snake; }
check "the window's first picture already holds the snake" drawn_at_once
measure_baselines
check "the title is the game's, in UTF-16 from UTF-8" \
  bash -c "[[ \"\$(xdotool getwindowname $WID)\" == '🐍 Coilrun' ]]"
check "at 96 dpi the picture is 600 x 400, every pixel of every segment its fill or outline" \
  picture_is_sharp_at 600 400

# At 1x a cell is 20 pixels: the food's round edge shows pixels that are none of its two
# colours nor the background, as on Linux; GDI's own ovals would have none.
food_is_smoothed() {
  local row col x y blended
  read -r row col < <(cells | awk '{ i = index($0, "F"); if (i) { print NR - 1, i - 1; exit } }')
  [[ -n "$row" ]] || return 1
  x=$((col * 20)) y=$((row * 20))
  blended=$("$PROBE" "$WID" other 1a1a1a,ff5252,c62828 "$x" "$y" $((x + 20)) $((y + 20)))
  echo "       $blended pixels of the food's cell blend its colours"
  ((blended > 0))
}
check "the food's round edge is smoothed" food_is_smoothed

# From a fresh start, the head's column along row 5 over a second and a half.
steps_a_second() {
  keys space
  sleep 0.2
  local started column_before column_after took
  started=$EPOCHREALTIME
  column_before=$(cells | sed -n 6p | awk '{ print index($0, "S.") ? index($0, "S.") : 0 }')
  sleep 1.5
  column_after=$(cells | sed -n 6p | awk '{ print index($0, "S.") ? index($0, "S.") : 0 }')
  took=$(seconds_since "$started")
  local rate
  rate=$(awk -v a="$column_before" -v b="$column_after" -v t="$took" 'BEGIN { printf "%.1f", (b - a) / t }')
  echo "       $rate steps a second"
  awk -v r="$rate" 'BEGIN { exit !(r >= 8 && r <= 11.5) }'
}
retry "the snake steps about ten times a second" 2 "$RACE_STEP" steps_a_second
retry "Down turns the snake down" 3 "$RACE_PRESS" turns_down
check "Left while heading right changes nothing" refuses_reversal

s_switches_the_label() {
  keys space
  eventually has_drawn_a_snake || return 1
  local on
  on=$(region 440 5 600 35)
  keys s
  changed() { [[ "$(region 440 5 600 35)" != "$on" ]]; }
  eventually changed || return 1
  keys shift+s
  eventually region_is 440 5 600 35 "$on"
}
retry "S switches the sound label and Shift+S back" 3 "$RACE_PRESS" s_switches_the_label

check "the eat cue (880 then 990 Hz, 70 ms each) and the game-over cue (300 then 200 Hz, 200 ms each) arrive whole, in order" \
  until_brought_about 3 eat_then_game_over
check "each banner comes after its cue and a few hundred ms after the fatal tick at most" \
  banners_follow_their_cues 3

space_restarts() {
  keys space
  eventually has_drawn_a_snake && [[ "$(banner_white)" == 0 && "$(segment_rows)" == "5 " ]]
}
check "Space after the game over starts a new game" space_restarts

# The window takes the rectangle Windows suggests, whose frame is drawn for 144 dpi: under
# Wine, which draws it for 96, the client comes out a few pixels larger than 900 x 600, and
# the picture, at 1.5 times, is centred in it.
grown_to_1_5() { find_picture && ((AREA_W >= 900 && AREA_W < 920 && AREA_H >= 600 && AREA_H < 620)); }
follows_dpi_change() {
  wine_run "$TELL" dpi 144 || return 1
  within 3 grown_to_1_5 || { echo "       the picture is $AREA_W x $AREA_H"; return 1; }
  focus_picture
  "$PROBE" "$WID" sharp
}
check "told the DPI is now 144, it is drawn at 1.5 times, sharp" follows_dpi_change

closes_with_0() {
  local asked=$EPOCHREALTIME
  keys alt+F4
  await_end 5 "$asked" && [[ $ENDED_STATUS == 0 ]] && under "$ENDED_AFTER" "$(end_limit)"
}
check "Alt+F4 closes it, with status 0" closes_with_0
stop_game

at_144_dpi() {
  set_desktop_dpi 144
  start_windows_game || return 1
  local sized=0
  within 3 picture_is_sharp_at 900 600 && sized=1
  stop_game
  set_desktop_dpi 96
  ((sized))
}
check "on a desktop of 144 dpi it opens at 900 x 600, sharp" at_144_dpi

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
