#!/usr/bin/env bash
# Every X display a player may have: screens of unusual depth, a closed standard stream, a
# storm of resizes, older window managers, and an X server that goes away.
source "$(dirname "$0")/lib.sh" "$@"
export SDL_AUDIODRIVER=none E2E_AUDIODRIVER=none

rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$GAME_PID/status"; }
# The game ends at once on a close request, with status 0.
closes_cleanly() {
  local asked=$EPOCHREALTIME
  close_window
  await_end 2 "$asked" || return 1
  [[ $ENDED_STATUS == 0 ]] || sed 's/^/       game: /' "$WORK/game.log"
  [[ $ENDED_STATUS == 0 ]]
}
picture_shows() {
  [[ "$(segment_rows)" == "5 " ]] && [[ "$(white_in 0 5 110 35)" -gt 50 ]]
}

for depth in 30 16 8; do
  shows_at_depth() {
    stop_game
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null
    E2E_DEPTH=$depth start_x
    start_game
    eventually picture_shows && closes_cleanly
  }
  retry "on a screen of depth $depth the picture shows" 2 shows_at_depth
done

E2E_DEPTH=24
kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null
start_x

with_stderr_closed() {
  "$COILRUN" 2>&- >"$WORK/game.log" &
  GAME_PID=$!
  WID=$(timeout 5 xdotool search --sync --onlyvisible --name 'Coilrun' | head -1)
  [[ -n "$WID" ]] || return 1
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
  # A game over without a sound device prints the game's one line: it must go nowhere.
  keys space
  sleep 0.15
  keys Up Left
  sleep 0.5
  eventually has_drawn_a_snake && closes_cleanly
}
check "started with stderr closed it opens its window, plays and closes cleanly" \
  with_stderr_closed

titles_for_older_window_managers() {
  start_game
  xprop -id "$WID" WM_NAME WM_ICON_NAME _NET_WM_NAME >"$WORK/titles"
  stop_game
  grep -q '^WM_NAME(COMPOUND_TEXT) = ".* Coilrun"' "$WORK/titles" &&
    grep -q '^WM_ICON_NAME(COMPOUND_TEXT) = ".* Coilrun"' "$WORK/titles" &&
    grep -q '^_NET_WM_NAME(UTF8_STRING) = "🐍 Coilrun"' "$WORK/titles"
}
check "WM_NAME and WM_ICON_NAME are compound text, _NET_WM_NAME UTF-8" \
  titles_for_older_window_managers

has_its_icon_from_the_start() {
  start_game
  xprop -id "$WID" _NET_WM_ICON | head -2 >"$WORK/icon"
  stop_game
  grep -q 'Icon (64 x 64)' "$WORK/icon"
}
check "the window carries the game's icon for task bars" has_its_icon_from_the_start

memory_back_after_resizes() {
  start_game
  local fresh storm=()
  fresh=$(rss_kb)
  for _ in $(seq 300); do
    storm+=(windowsize "$WID" $((150 + RANDOM % 1800)) $((100 + RANDOM % 1300)))
  done
  xdotool "${storm[@]}" windowsize "$WID" 600 400
  sleep 1
  local after
  after=$(rss_kb)
  echo "       RSS $fresh kB at the start, $after kB after 300 resizes"
  if sanitized; then
    echo "       (not compared: the sanitizer's quarantine holds freed memory by design)"
    kill -0 "$GAME_PID"
    return
  fi
  kill -0 "$GAME_PID" && ((after < fresh + 5 * 1024))
}
check "after a storm of 300 resizes, memory at 600 x 400 is back within 5 MB" \
  memory_back_after_resizes
stop_game

display_goes_away() {
  start_game
  local asked=$EPOCHREALTIME
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
  await_end 2 "$asked" || return 1
  sed 's/^/       /' "$WORK/game.log"
  [[ $ENDED_STATUS == 1 ]] && [[ "$(wc -l <"$WORK/game.log")" == 1 ]] &&
    grep -q '^coilrun: lost the display' "$WORK/game.log"
}
check "the X server going away ends the game with 1 and one line" display_goes_away

finish
