#!/usr/bin/env bash
# From a press to its turn on screen, on X11: the pad's d-pad Down (through the end-to-end
# checks' stand-in SDL) against the keyboard's Down, each pressed at a random moment of a tick
# and timed until the probe first sees the snake out of its row, over several rounds. The
# probe's own look, some milliseconds, is in both.
#   bench/pad-latency.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
rounds=${2:-15}
game=$build/coilrun
probe=$build/tests/coilrun_probe
source bench/private_session.sh
work=$(mktemp -d)
game_pid=
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_private_x
use_private_runtime
export SDL_AUDIODRIVER=dummy
use_stand_in_pad "$build"
echo "attach xbox" >&9
"$game" 2>"$work/game.log" &
game_pid=$!
wid=$("$probe" 0 wait-visible Coilrun)
xdotool windowfocus "$wid" 2>/dev/null || true
sleep 1
# The head in the row below: it has turned.
off_its_row() { "$probe" "$wid" cells | sed -n 7p | grep -q S; }
# $1: pad or key. Prints the milliseconds of each round.
time_turns() {
  for _ in $(seq "$rounds"); do
    xdotool key --window "$wid" space
    sleep "0.$((RANDOM % 90 + 300))"
    local pressed=$EPOCHREALTIME
    if [[ $1 == pad ]]; then echo "button 0 12 1" >&9; else xdotool key --window "$wid" Down; fi
    local given_up=$((SECONDS + 3))
    until off_its_row; do
      ((SECONDS < given_up)) || { echo "pad-latency: no turn within 3 s" >&2; exit 1; }
    done
    awk -v a="$pressed" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d\n", (b - a) * 1000 }'
    [[ $1 != pad ]] || echo "button 0 12 0" >&9
    sleep 0.2
  done
}
# What one look of the probe takes, which each figure holds once or twice.
look_started=$EPOCHREALTIME
for _ in 1 2 3 4 5; do "$probe" "$wid" cells >/dev/null; done
awk -v a="$look_started" -v b="$EPOCHREALTIME" 'BEGIN { printf "one look of the probe: %d ms\n", (b - a) * 200 }'
for way in pad key; do
  time_turns "$way" | sort -n | awk -v way="$way" '{ t[NR] = $1 } END {
    printf "%s: from the press to the turn on screen %d ms the median, %d to %d ms\n", way, t[int((NR + 1) / 2)], t[1], t[NR] }'
done
