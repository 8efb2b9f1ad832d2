#!/usr/bin/env bash
# Starts the built game in a private X server, lets it play by itself, and reports what it costs
# the machine: start-up to a visible window, CPU share of one core, peak memory and how often its
# main thread wakes up.
#   bench/measure.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
seconds=${2:-10}
game=$build/coilrun
probe=$build/tests/coilrun_probe
for tool in "$game" "$probe"; do
  [[ -x "$tool" ]] || { echo "measure: build first ($tool is missing)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# CPU time in nanoseconds from the scheduler's own count, far finer than the clock ticks of
# /proc/PID/stat; summed over all the game's threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { print sum }'; }
# Voluntary switches are the main thread going to sleep and being woken; involuntary ones are
# other processes taking the core from it.
switches() { awk -v kind="$2" '$1 == kind"_ctxt_switches:" { print $2 }' "/proc/$1/task/$1/status"; }

start=$EPOCHREALTIME
"$game" 2>"$work/game.log" &
game_pid=$!
"$probe" 0 wait-visible Coilrun >/dev/null
visible=$EPOCHREALTIME

sleep 1  # settle: the first second holds start-up work
cpu0=$(cpu_ns "$game_pid")
wake0=$(switches "$game_pid" voluntary)
preempt0=$(switches "$game_pid" nonvoluntary)
t0=$EPOCHREALTIME
sleep "$seconds"
cpu1=$(cpu_ns "$game_pid")
wake1=$(switches "$game_pid" voluntary)
preempt1=$(switches "$game_pid" nonvoluntary)
t1=$EPOCHREALTIME
peak_kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$game_pid/status")
threads=$(ls "/proc/$game_pid/task" | wc -l)

loop=$(SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=none "$build/bench/coilrun_bench" \
  --benchmark_filter=TickSpacing --benchmark_format=csv 2>/dev/null | tail -1 || true)

awk -v start="$start" -v visible="$visible" -v t0="$t0" -v t1="$t1" -v c0="$cpu0" -v c1="$cpu1" \
  -v w0="$wake0" -v w1="$wake1" -v p0="$preempt0" -v p1="$preempt1" -v peak="$peak_kb" -v threads="$threads" \
  'BEGIN {
    span = t1 - t0
    printf "start to visible window : %.3f s   (target < 0.2 s)\n", visible - start
    printf "CPU while playing       : %.2f %% of one core over %.1f s   (target < 1.2 %%)\n", \
      100 * (c1 - c0) / 1e9 / span, span
    printf "peak RSS                : %.1f MB   (target < 30 MB)\n", peak / 1024
    printf "main thread wake-ups    : %.1f per second   (target < 15)\n", (w1 - w0) / span
    printf "  and preemptions       : %.1f per second\n", (p1 - p0) / span
    printf "threads                 : %d\n", threads
  }'
if [[ -n "$loop" ]]; then
  # csv columns after the timings: late_max, late_median, late_p90, ticks, work_median (ms)
  awk -F, '{
    printf "tick start-to-start     : 100 ms + work + %.2f ms late (median over %d ticks; p90 %.2f, max %.2f; work %.3f ms)   (target: median within 1 ms)\n", \
      $(NF-3), $(NF-1), $(NF-2), $(NF-4), $NF
  }' <<<"$loop"
fi
