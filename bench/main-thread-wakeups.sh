#!/usr/bin/env bash
# How often the game's main thread wakes: over a second of play, and over a second that holds
# a game-over cue, on X11 with a private PulseAudio server (a null sink). A cue should cost
# the loop its one wake-up at the cue's end and no more.
#   bench/main-thread-wakeups.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
rounds=${2:-3}
game=$build/coilrun
probe=$build/tests/coilrun_probe
for tool in "$game" "$probe"; do
  [[ -x "$tool" ]] || { echo "wakeups: build first ($tool is missing)" >&2; exit 1; }
done

source bench/private_session.sh

work=$(mktemp -d)
game_pid=
cleanup() {
  for pid in "$game_pid" "$pulse_pid" "$xvfb_pid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_private_x
use_private_runtime
start_pulse

"$game" 2>"$work/game.log" &
game_pid=$!
"$probe" 0 wait-visible Coilrun >/dev/null
window=$(timeout 10 xdotool search --sync --onlyvisible --name Coilrun | head -1)
xdotool windowfocus --sync "$window" 2>/dev/null || true

main_wakeups() { awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "/proc/$game_pid/task/$game_pid/status"; }
# Wake-ups of the main thread over one second, after running "$@" at its start.
second_of() {
  local before after
  before=$(main_wakeups)
  "$@"
  sleep 1
  after=$(main_wakeups)
  echo $((after - before))
}

sleep 1 # start-up's own work
for round in $(seq "$rounds"); do
  xdotool key --delay 0 space
  sleep 0.5
  play=$(second_of true)
  cue=$(second_of xdotool key --delay 0 Up Left)
  echo "round $round: a second of play wakes the main thread $play times; a second holding a game-over cue, $cue times"
done
