#!/usr/bin/env bash
# Starts the Windows build under Wine in a private X server, lets it play by itself, and reports
# what it costs: start-up to a visible window (with the Wine prefix made and its server already
# running, as on a second start), CPU share of one core, peak memory and wake-ups of the game's
# process, and beside it what Wine's own server spends on its account.
# IDLE_PAD=1 has an idle gamepad connected all the while: Wine's bus driver reaches the host's
# SDL, and through the end-to-end checks' stand-in SDL (LINUX_BUILD/tests/pads) its virtual pad.
#   bench/measure-windows.sh [WINDOWS_BUILD] [LINUX_BUILD] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
linux=${2:-build-test}
seconds=${3:-10}
probe=$linux/tests/coilrun_probe
wine_run=$build/wine/wine-run.sh
for tool in "$build/coilrun.exe" "$probe" "$wine_run"; do
  [[ -e "$tool" ]] || { echo "measure: build first ($tool is missing)" >&2; exit 1; }
done
source bench/process_counts.sh
source bench/private_session.sh

work=$(mktemp -d)
cleanup() {
  WINEPREFIX=$work/wine/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_private_x -noreset
export COILRUN_WINE_ROOT=$work/wine
mkdir -p "$COILRUN_WINE_ROOT"
if [[ ${IDLE_PAD:-} == 1 ]]; then
  # Before Wine's server starts, whose devices load SDL.
  export COILRUN_WINE_PADS=1
  use_stand_in_pad "$linux"
  echo "attach xbox" >&9
fi
# The prefix made, and a server left running for the start that is timed.
"$wine_run" reg query 'HKCU\Control Panel\Desktop' /v LogPixels >/dev/null 2>&1 || true
WINEPREFIX=$work/wine/prefix /usr/lib/wine/wineserver -p60 </dev/null >/dev/null 2>&1 || true

start=$EPOCHREALTIME
"$wine_run" "$build/coilrun.exe" 2>"$work/game.log" &
"$probe" 0 wait-visible Coilrun >/dev/null
visible=$EPOCHREALTIME
game_pid=$(pgrep -f 'coilrun.exe' | head -1)
server_pid=$(pgrep -f 'wineserver' | head -1)
sleep 1 # settle: the first second holds start-up work
c0=$(cpu_ns "$game_pid") w0=$(switches "$game_pid" voluntary) s0=$(cpu_ns "$server_pid")
sw0=$(switches "$server_pid" voluntary) t0=$EPOCHREALTIME
sleep "$seconds"
c1=$(cpu_ns "$game_pid") w1=$(switches "$game_pid" voluntary) s1=$(cpu_ns "$server_pid")
sw1=$(switches "$server_pid" voluntary) t1=$EPOCHREALTIME
peak_kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$game_pid/status")
threads=$(ls "/proc/$game_pid/task" | wc -l)
awk -v start="$start" -v visible="$visible" -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" \
  -v w0="$w0" -v w1="$w1" -v s0="$s0" -v s1="$s1" -v sw0="$sw0" -v sw1="$sw1" \
  -v peak="$peak_kb" -v threads="$threads" 'BEGIN {
    span = t1 - t0
    printf "start to a visible window: %.2f s\n", visible - start
    printf "game CPU, all %d threads: %.2f %% of one core\n", threads, (c1 - c0) / 1e9 / span * 100
    printf "wineserver CPU meanwhile: %.2f %%\n", (s1 - s0) / 1e9 / span * 100
    printf "peak memory (RSS): %.1f MB\n", peak / 1024
    printf "wake-ups of the game: %.1f a second; of wineserver: %.1f\n", (w1 - w0) / span, (sw1 - sw0) / span
  }'
"$wine_run" "$build/tests/coilrun_tell.exe" close >/dev/null 2>&1 || true
