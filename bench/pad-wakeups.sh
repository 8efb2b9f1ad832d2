#!/usr/bin/env bash
# How often the game's main thread wakes in a second of play with no pad and with one idle pad,
# on X11 (a private Xvfb) and on Wayland (a private weston, headless), for each build given,
# played in turn in one run so that the figures stand side by side. The pad is the end-to-end
# checks' stand-in SDL's (the first build's tests/pads), plugged in once the game runs.
#   bench/pad-wakeups.sh BUILD_DIR... [-- ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
builds=()
while (($#)) && [[ $1 != -- ]]; do builds+=("$1"); shift; done
rounds=${2:-3}
((${#builds[@]})) || builds=(build-test)
stand_in=$(realpath "${builds[0]}")/tests/pads
[[ -f "$stand_in/libSDL2-2.0.so.0" ]] || { echo "pad-wakeups: no stand-in SDL in $stand_in" >&2; exit 1; }
source bench/private_session.sh
work=$(mktemp -d)
game_pid=
cleanup() { end_private_session "$game_pid"; }
trap cleanup EXIT
start_private_x
use_private_runtime
export SDL_AUDIODRIVER=dummy
start_private_weston

main_wakeups() { awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "/proc/$game_pid/task/$game_pid/status"; }
# Main-thread wake-ups a second, over three.
wakeups_a_second() {
  local before
  before=$(main_wakeups)
  sleep 3
  echo $((($(main_wakeups) - before) / 3))
}
# $1: the game, $2: x11 or wayland. Prints "NO_PAD ONE_PAD".
measure() {
  rm -f "$work/pad.fifo"
  mkfifo "$work/pad.fifo"
  exec 9<>"$work/pad.fifo"
  if [[ $2 == wayland ]]; then
    WAYLAND_DISPLAY=bench-wayland LD_LIBRARY_PATH=$stand_in PAD_FIFO=$work/pad.fifo \
      PAD_RUMBLES=$work/rumbles "$1" 2>"$work/game.log" &
  else
    LD_LIBRARY_PATH=$stand_in PAD_FIFO=$work/pad.fifo PAD_RUMBLES=$work/rumbles \
      "$1" 2>"$work/game.log" &
  fi
  game_pid=$!
  sleep 1.5
  local none one
  none=$(wakeups_a_second)
  echo "attach xbox" >&9
  sleep 1.5
  one=$(wakeups_a_second)
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  exec 9>&-
  echo "$none $one"
}
for round in $(seq "$rounds"); do
  for desktop in x11 wayland; do
    for build in "${builds[@]}"; do
      read -r none one <<<"$(measure "$(realpath "$build")/coilrun" "$desktop")"
      echo "round $round, $desktop, $build: $none wake-ups a second with no pad, $one with one idle pad"
    done
  done
done
