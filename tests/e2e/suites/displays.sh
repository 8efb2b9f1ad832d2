#!/usr/bin/env bash
# Every X display a player may have: screens of unusual depth, a closed standard stream, a
# storm of resizes, older window managers, and an X server that goes away.
source "$(dirname "$0")/../lib/desktop_suite.sh" "$@"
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

# On an X server started anew at depth $1.
shows_at_depth() {
  stop_game
  stop_process "$XVFB_PID" 5
  E2E_DEPTH=$1 start_x
  start_game
  eventually picture_shows && closes_cleanly
}
for depth in 30 16 8; do
  retry "on a screen of depth $depth the picture shows" 2 \
    "an X server just started at a new depth, which may not map the first window" \
    shows_at_depth "$depth"
done

E2E_DEPTH=24
stop_process "$XVFB_PID" 5
start_x

with_stderr_closed() {
  "$COILRUN" 2>&- >"$WORK/game.log" &
  GAME_PID=$!
  WID=$(timeout 5 xdotool search --sync --onlyvisible --name 'Coilrun' | head -1)
  [[ -n "$WID" ]] || return 1
  timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || true
  # A game over without a sound device prints the game's one line: it must go nowhere.
  game_over_now
  within 2 game_over_banner_up || echo "       no game over: Up and Left missed their tick"
  has_drawn_a_snake && closes_cleanly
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

# Rounds of 500 random sizes, each painted, then back to 600 x 400: whatever the first round
# grew by (fonts at the scales it met, say) the next three add no more than 1 MB to.
storm_of_resizes() {
  local args=()
  for _ in $(seq 500); do
    args+=(windowsize "$WID" $((150 + RANDOM % 1800)) $((100 + RANDOM % 1300)) sleep 0.004)
  done
  xdotool "${args[@]}" windowsize "$WID" 600 400
  # Every size asked for is taken, in turn, once the last is painted and the game steps on.
  within 5 picture_is 600 400 && steps_seen 2
}
memory_back_after_resizes() {
  start_game
  local fresh first last
  fresh=$(rss_kb)
  storm_of_resizes
  first=$(rss_kb)
  if sanitized; then
    # One round is enough to look for faults; the quarantine's memory is not compared, and
    # more rounds leave the sanitized game too slow for the checks after this one.
    echo "       RSS $fresh kB at the start, $first kB after 500 resizes"
    echo "       (not compared: the sanitizer's quarantine holds freed memory by design)"
    kill -0 "$GAME_PID"
    return
  fi
  for _ in 2 3 4; do storm_of_resizes; done
  last=$(rss_kb)
  echo "       RSS $fresh kB at the start, $first kB after 500 resizes, $last kB after 2,000"
  kill -0 "$GAME_PID" && ((last < first + 1024 && last < fresh + 3 * 1024))
}
check "after 2,000 resizes, memory at 600 x 400 is within 1 MB of what the first 500 left" \
  memory_back_after_resizes
stop_game

# The snake may eat while it runs: a sound device that plays silently keeps the cue from saying
# on stderr that there is none.
huge_window_stays_bounded() {
  SDL_AUDIODRIVER=dummy start_game
  xdotool windowsize "$WID" 23500 23500
  # What a player would leave it at: three seconds of play at that size.
  sleep 3
  local rss
  rss=$(rss_kb)
  echo "       RSS $rss kB with a window asked to be 23500 x 23500 on a 2000 x 1500 screen"
  sed 's/^/       game: /' "$WORK/game.log"
  kill -0 "$GAME_PID" && [[ ! -s "$WORK/game.log" ]] && { sanitized || ((rss < 80 * 1024)); } &&
    closes_cleanly
}
check "a window asked to be 23500 x 23500 leaves the game running, its memory bounded" \
  huge_window_stays_bounded
# Whatever became of it, the next check starts without it: a window of that size left open
# would be the one the next search finds.
stop_game

# Wayland asked for but out of reach, as where XDG_RUNTIME_DIR is unset: the game falls back
# to X11, and libwayland's complaint does not reach stderr (the sound device silent, as above).
quiet_fallback_to_x11() {
  env -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0 SDL_AUDIODRIVER=dummy "$COILRUN" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  WID=$(timeout 10 xdotool search --sync --onlyvisible --name 'Coilrun' | head -1)
  [[ -n "$WID" ]] || return 1
  eventually has_drawn_a_snake || return 1
  sed 's/^/       game: /' "$WORK/game.log"
  [[ ! -s "$WORK/game.log" ]] && closes_cleanly
}
check "without XDG_RUNTIME_DIR it plays on X11, with nothing of libwayland's on stderr" \
  quiet_fallback_to_x11
stop_game

start_game
measure_baselines start_game
check "on X11 a held S repeats and flips the sound label over and over" \
  label_flips_while_s_is_held

# The keymap of these setxkbmap arguments, set and in use.
keymap_taken() {
  # shellcheck disable=SC2086
  setxkbmap $1 && setxkbmap -query | grep -q "^layout: *${1%% *}"
}
# $1: the setxkbmap arguments; $2: the keysym the S key, or the key that types s, has there.
# The sound label flips and flips back, as with a US keyboard, from whichever it reads: the
# held S before these leaves the sound off after an odd number of repeats.
s_toggles_in_layout() {
  local layout=$1 key=$2 before flipped=OFF
  # A fresh X server may ignore the first keymap it is given.
  within 2 keymap_taken "$layout" || { echo "       the keymap $layout did not take"; return 1; }
  restart_clear_of_labels || return 1
  text_shown 530 20 12 "(S)Sound: OFF" 440 5 600 35 && flipped=ON
  before=$(region 440 5 600 35)
  keys "$key"
  eventually text_shown 530 20 12 "(S)Sound: $flipped" 440 5 600 35 || return 1
  keys "$key"
  eventually region_is 440 5 600 35 "$before"
}
for layout_and_key in "ru:Cyrillic_yeru" "ru,us:Cyrillic_yeru" "gr:Greek_sigma" \
  "us -variant dvorak:s" "fr:s"; do
  retry "with the ${layout_and_key%%:*} keymap the S key toggles the sound" 3 \
    "$RACE_PRESS" s_toggles_in_layout "${layout_and_key%%:*}" "${layout_and_key#*:}"
done
setxkbmap us

# With a fast repeat, S held down from the fatal keys through the game-over cue: the repeats
# that fell due during the cue are not handed over as a burst, and S goes on repeating at its
# rhythm after it.
held_through_a_cue() {
  xset r rate 100 20
  game_over_now
  (xdotool keydown s && sleep 1.5 && xdotool keyup s) &
  local holder=$! flips
  flips=$(probe "$WID" changes 440 5 600 35 1.6)
  wait "$holder"
  xset r rate 660 25
  echo "       the sound label changed $flips times with S held 1.5 s from within a cue"
  [[ "$flips" -ge 5 ]] && game_over_banner_up && kill -0 "$GAME_PID"
}
check "a key held through a cue goes on repeating after it" held_through_a_cue
stop_game

start_game
check "with the X server stopped, SIGTERM still ends the game with 0, a moment after its grace" \
  ends_on_sigterm_with_the_desktop_stopped 3

# A socket that takes the connection and never says a word.
silent_x_server() {
  local number=$(( $(cat "$WORK/display") + 50 ))
  python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(4)
held = []
while True:
    held.append(s.accept())
' "/tmp/.X11-unix/X$number" &
  local listener=$! started status=0
  within 5 socket_there "/tmp/.X11-unix/X$number" || { echo "       the silent listener did not start"; kill "$listener"; return 1; }
  started=$EPOCHREALTIME
  DISPLAY=":$number" "$COILRUN" >"$WORK/game.log" 2>&1 || status=$?
  local took
  took=$(seconds_since "$started")
  kill "$listener"
  rm -f "/tmp/.X11-unix/X$number"
  echo "       ended with $status after $took s: $(cat "$WORK/game.log")"
  [[ $status == 1 && "$(wc -l <"$WORK/game.log")" == 1 ]] &&
    grep -q '^coilrun: cannot open a window: .*does not answer' "$WORK/game.log" && under "$took" 5
}
check "an X server that never answers gets one line and status 1 within a few seconds" \
  silent_x_server

# The snake may eat before the server goes: the one line wanted is the display's, not one that
# says there is no sound device.
display_goes_away() {
  SDL_AUDIODRIVER=dummy start_game
  local asked=$EPOCHREALTIME
  stop_process "$XVFB_PID" 5
  XVFB_PID=
  await_end 2 "$asked" || return 1
  sed 's/^/       /' "$WORK/game.log"
  [[ $ENDED_STATUS == 1 ]] && [[ "$(wc -l <"$WORK/game.log")" == 1 ]] &&
    grep -q '^coilrun: lost the display' "$WORK/game.log"
}
check "the X server going away ends the game with 1 and one line" display_goes_away

finish
