#!/usr/bin/env bash
# The game beside the cheapest client of the same display protocol doing its visible work (a
# cell stepping ten times a second, two cells put on screen a tick: bench/bare/), on X11 (a
# private Xvfb) and on Wayland (a private weston, headless), in rounds interleaved so that a
# busy moment falls on all of them alike. For each: its CPU a tick over all its threads (from
# /proc/PID/task/*/schedstat), the median and the range over the rounds; the main thread's
# wake-ups a second; its peak RSS; and, in one more round under strace -c, its system calls a
# tick. Then the game's median over each bare client's.
# With BEFORE set to another build folder, its game is measured too, in the same rounds.
#   bench/bare-clients.sh [BUILD_DIR] [ROUNDS] [SECONDS]     defaults: build-test 6 10
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-test}")
rounds=${2:-6}
seconds=${3:-10}
for tool in "$build/coilrun" "$build/bench/bare_x11" "$build/bench/bare_wayland"; do
  [[ -x "$tool" ]] || { echo "bare-clients: build first ($tool is missing)" >&2; exit 1; }
done
source bench/private_session.sh
work=$(mktemp -d)
client_pid=
cleanup() { end_private_session "$client_pid"; }
trap cleanup EXIT
start_private_x
use_private_runtime
# The game's audio thread stays, idle between cues, without a sound server to reach.
export SDL_AUDIODRIVER=dummy
start_private_weston

# What runs as each client: "NAME PROTOCOL COMMAND...".
CLIENTS=(
  "game x11 $build/coilrun"
  "bare-xlib x11 $build/bench/bare_x11"
  "game wayland $build/coilrun"
  "bare-watching wayland $build/bench/bare_wayland watch"
  "bare-timer wayland $build/bench/bare_wayland timer"
)
if [[ -n "${BEFORE:-}" ]]; then
  CLIENTS+=("game-before x11 $(realpath "$BEFORE")/coilrun" "game-before wayland $(realpath "$BEFORE")/coilrun")
fi
start_client() {
  local protocol=$1
  shift
  if [[ $protocol == wayland ]]; then
    WAYLAND_DISPLAY=bench-wayland DISPLAY= "$@" >/dev/null 2>"$work/client.log" &
  else
    "$@" >/dev/null 2>"$work/client.log" &
  fi
  client_pid=$!
  sleep 1.5
}
stop_client() {
  kill "$client_pid" 2>/dev/null || true
  wait "$client_pid" 2>/dev/null || true
  client_pid=
}
cpu_ns() { cat /proc/"$client_pid"/task/*/schedstat | awk '{ n += $1 } END { print n }'; }
wakeups() { awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "/proc/$client_pid/task/$client_pid/status"; }
peak_kb() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$client_pid/status"; }

# One round of one client: "US_A_TICK WAKEUPS_A_SECOND PEAK_KB".
measure() {
  local name=$1 protocol=$2 cpu wakes
  shift 2
  start_client "$protocol" "$@"
  cpu=$(cpu_ns)
  wakes=$(wakeups)
  sleep "$seconds"
  awk -v c="$(($(cpu_ns) - cpu))" -v w="$(($(wakeups) - wakes))" -v s="$seconds" -v k="$(peak_kb)" \
    'BEGIN { printf "%.1f %.1f %d\n", c / 1000 / (s * 10), w / s, k }'
  stop_client
}
# System calls a tick, the process's threads all, under strace -c.
syscalls() {
  local protocol=$1
  shift
  start_client "$protocol" "$@"
  timeout -s INT "$seconds" strace -f -c -o "$work/strace" -p "$client_pid" 2>/dev/null || true
  stop_client
  awk -v s="$seconds" '$NF == "total" { printf "%.1f\n", $4 / (s * 10) }' "$work/strace"
}

declare -A US WAKES PEAK
for round in $(seq "$rounds"); do
  for client in "${CLIENTS[@]}"; do
    read -r name protocol command <<<"$client"
    read -r us wakes peak <<<"$(measure "$name" "$protocol" $command)"
    US[$protocol/$name]+="$us "
    WAKES[$protocol/$name]=$wakes
    PEAK[$protocol/$name]=$peak
  done
  echo "round $round of $rounds done" >&2
done
median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }'; }
range() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { printf "%.0f-%.0f", v[1], v[NR] }'; }
printf '%-24s %14s %10s %12s %14s %10s\n' "" "us a tick" "range" "syscalls" "wake-ups/s" "peak KB"
for client in "${CLIENTS[@]}"; do
  read -r name protocol command <<<"$client"
  key=$protocol/$name
  printf '%-24s %14s %10s %12s %14s %10s\n' "$key" "$(median <<<"${US[$key]}")" \
    "$(range <<<"${US[$key]}")" "$(syscalls "$protocol" $command)" "${WAKES[$key]}" "${PEAK[$key]}"
done
for pair in "x11/game x11/bare-xlib" "wayland/game wayland/bare-watching" "wayland/game wayland/bare-timer"; do
  read -r game bare <<<"$pair"
  awk -v g="$(median <<<"${US[$game]}")" -v b="$(median <<<"${US[$bare]}")" -v n="$pair" \
    'BEGIN { split(n, p, " "); printf "%s over %s: %.2f\n", p[1], p[2], g / b }'
done
