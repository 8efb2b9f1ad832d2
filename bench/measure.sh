#!/usr/bin/env bash
# Starts the built game in a private X server, lets it play by itself, and reports what it costs
# the machine: start-up to a visible window, CPU share of one core, peak memory and how often it
# wakes up, every thread counted. Each figure is taken twice: with no sound server, and with a
# private PulseAudio server (a null sink, in its own runtime directory), whose own CPU and
# wake-ups are counted beside the game's, as a player's desktop pays them.
# IDLE_PAD=1 has an idle gamepad connected all the while, given to the game through the end-to-end
# checks' stand-in SDL (BUILD_DIR/tests/pads).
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

source bench/process_counts.sh
source bench/private_session.sh

work=$(mktemp -d)
game_pid=
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$pulse_pid" ]] && kill "$pulse_pid" 2>/dev/null || true
  [[ -n "$weston_pid" ]] && kill "$weston_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_private_x
use_private_runtime
if [[ ${IDLE_PAD:-} == 1 ]]; then
  use_stand_in_pad "$build"
fi
# Each game started gets its own pad, where one is asked for.
plug_in_a_pad() { [[ ${IDLE_PAD:-} != 1 ]] || echo "attach xbox" >&9; }

weston_pid=
weston_window=
# $1: the output's scale; the rest goes to weston. Its output is an X window of the private X
# server.
start_weston() {
  weston --backend=x11-backend.so --shell=kiosk-shell.so --socket=coilrun-measure \
    --width=600 --height=400 --scale="$1" --idle-time=0 --no-config "${@:2}" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/coilrun-measure" ]] && break; sleep 0.05; done
  weston_window=$(timeout 10 xdotool search --sync --class 'Weston Compositor' | head -1)
}
stop_weston() {
  kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null || true
  weston_pid=
}
# The compositor's output shows the snake: the game's first frame is on screen.
first_frame_shown() { "$probe" "$weston_window" cells 2>/dev/null | grep -q S; }

# Counts of the game and the sound server at one moment, kept under the suffix $1.
declare -A at
sample() {
  at[cpu$1]=$(cpu_ns "$game_pid")
  at[wake$1]=$(switches "$game_pid" voluntary)
  at[preempt$1]=$(switches "$game_pid" nonvoluntary)
  at[server_cpu$1]=0
  at[server_wake$1]=0
  at[compositor_cpu$1]=0
  if [[ -n "$weston_pid" ]]; then
    at[compositor_cpu$1]=$(cpu_ns "$weston_pid")
  fi
  if [[ -n "$pulse_pid" ]]; then
    at[server_cpu$1]=$(cpu_ns "$pulse_pid")
    at[server_wake$1]=$(switches "$pulse_pid" voluntary)
  fi
  at[t$1]=$EPOCHREALTIME
}

# One run of the game: prints its figures under the heading $1. With "wayland" as $2 it runs
# on the compositor, and the time to a visible window is the time to its first frame there.
measure() {
  local heading=$1 start visible
  plug_in_a_pad
  start=$EPOCHREALTIME
  if [[ "${2:-}" == wayland ]]; then
    env -u DISPLAY WAYLAND_DISPLAY=coilrun-measure "$game" 2>"$work/game.log" &
    game_pid=$!
    for _ in $(seq 500); do first_frame_shown && break; done
    visible=$EPOCHREALTIME
  else
    "$game" 2>"$work/game.log" &
    game_pid=$!
    "$probe" 0 wait-visible Coilrun >/dev/null
    visible=$EPOCHREALTIME
  fi
  sleep 1 # settle: the first second holds start-up work
  sample 0
  sleep "$seconds"
  sample 1
  local peak_kb threads
  peak_kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$game_pid/status")
  threads=$(ls "/proc/$game_pid/task" | wc -l)
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  echo "$heading"
  awk -v start="$start" -v visible="$visible" -v t0="${at[t0]}" -v t1="${at[t1]}" \
    -v c0="${at[cpu0]}" -v c1="${at[cpu1]}" -v w0="${at[wake0]}" -v w1="${at[wake1]}" \
    -v p0="${at[preempt0]}" -v p1="${at[preempt1]}" -v peak="$peak_kb" -v threads="$threads" \
    -v sc0="${at[server_cpu0]}" -v sc1="${at[server_cpu1]}" -v sw0="${at[server_wake0]}" \
    -v sw1="${at[server_wake1]}" -v server="$([[ -n "$pulse_pid" ]] && echo 1 || echo 0)" \
    -v cc0="${at[compositor_cpu0]}" -v cc1="${at[compositor_cpu1]}" \
    -v compositor="$([[ -n "$weston_pid" ]] && echo 1 || echo 0)" \
    'BEGIN {
      span = t1 - t0
      game = 100 * (c1 - c0) / 1e9 / span
      if (visible > start) printf "  start to visible window   : %.3f s   (target < 0.2 s)\n", visible - start
      printf "  game CPU while playing    : %.2f %% of one core over %.1f s\n", game, span
      if (compositor) printf "  compositor CPU            : %.2f %% of one core, on the game'"'"'s account\n", 100 * (cc1 - cc0) / 1e9 / span
      printf "  peak RSS                  : %.1f MB   (target < 30 MB)\n", peak / 1024
      printf "  game wake-ups, %d threads  : %.1f per second   (target <= 12)\n", threads, (w1 - w0) / span
      printf "    and preemptions         : %.1f per second\n", (p1 - p0) / span
      if (server) {
        s = 100 * (sc1 - sc0) / 1e9 / span
        printf "  sound server CPU          : %.2f %% of one core\n", s
        printf "  sound server wake-ups     : %.1f per second   (target <= 1 between cues)\n", (sw1 - sw0) / span
        printf "  game + sound server CPU   : %.2f %%   (target <= 1 %%)\n", game + s
      }
    }'
}

measure "X11, no sound server:"
start_pulse
measure "X11, with a PulseAudio server (null sink):"
stop_pulse
if command -v weston >/dev/null; then
  for scale in 1 2; do
    start_weston "$scale"
    measure "Wayland at ${scale}x (weston, its X11 backend inside Xvfb), no sound server:" wayland
    start_pulse
    measure "Wayland at ${scale}x, with a PulseAudio server (null sink):" wayland
    stop_pulse
    stop_weston
    # Weston's GL renderer is Mesa's software one here, and pays for its whole output on
    # every frame; its pixman renderer repaints only the damaged cells.
    start_weston "$scale" --use-pixman
    measure "Wayland at ${scale}x, weston's pixman renderer, no sound server:" wayland
    stop_weston
  done
fi

loop=$(SDL_AUDIODRIVER=none "$build/bench/coilrun_bench" \
  --benchmark_filter=TickSpacing --benchmark_format=csv 2>/dev/null | tail -1 || true)
if [[ -n "$loop" ]]; then
  # csv columns after the timings: late_max, late_median, late_p90, ticks, work_median (ms)
  awk -F, '{
    printf "tick start-to-start       : 100 ms + work + %.2f ms late (median over %d ticks; p90 %.2f, max %.2f; work %.3f ms)   (target: median within 1 ms)\n", \
      $(NF-3), $(NF-1), $(NF-2), $(NF-4), $NF
  }' <<<"$loop"
fi
