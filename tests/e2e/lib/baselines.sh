# Checks of time against what this build takes on this machine, measured in the same run.
# Sourced by harness.sh.

# Checks of time: what a person notices, above what this build takes on this machine now for
# the work that is not the game's, measured in the same run: the median of several samples,
# so that the sanitizers' slowdown and a busy core move the limit and the times alike.
NOTICEABLE=0.5    # a close or an end within half a second
BANNER_MARGIN=0.3 # a banner within a few hundred milliseconds of its cue's end
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
time_of() {
  local started=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  seconds_since "$started"
  echo
}
median_time_of() {
  local samples=$1
  shift
  for _ in $(seq "$samples"); do time_of "$@"; done | median
}
not_under() { ! under "$1" "$2"; }
# With the game's window up: how long this build takes to start and end a process that opens
# no window (a sanitizer build checks for leaks at exit, which a player's does not), how long
# one look of the probe at the window takes (the probe that closes the window or reads the
# banner), and, given the command that starts the suite's game again, how long ending the game
# that is up takes as the driver ends it: a sanitizer's leak check over all the game has
# loaded, the desktop letting go of its window, a busy core, whoever asks for the end. Once per
# suite.   measure_baselines [RESTART...]
BASE_PROCESS=
BASE_PROBE=
BASE_END=0
measure_baselines() {
  [[ -n "$BASE_PROBE" ]] && return
  BASE_PROCESS=$(median_time_of 5 start_and_end_without_a_display)
  BASE_PROBE=$(median_time_of 5 banner_white)
  if (($# > 0)) && [[ -n "$GAME_PID" ]]; then
    # The median of three ends, each of a game started anew: one end alone is the very
    # teardown the checks time, and a slow one would let a slow close pass.
    local started ends=()
    for _ in 1 2 3; do
      started=$EPOCHREALTIME
      end_game
      ends+=("$(seconds_since "$started")")
      "$@" || { echo "       the game did not start again after the baseline's end"; break; }
    done
    BASE_END=$(printf '%s\n' "${ends[@]}" | median)
  fi
  echo "       on this machine now this build starts and ends in $BASE_PROCESS s, the probe" \
    "looks in $BASE_PROBE s, a game it ends takes $BASE_END s: an end may take $(end_limit) s," \
    "a banner $(banner_limit) s"
}
baselines_measured() { [[ -n "$BASE_PROBE" ]] || { echo "e2e: measure_baselines first" >&2; return 1; }; }
# What a person notices above the larger of a bare process's start and end and a game's end,
# and a look of the probe that asked or saw.
end_limit() {
  baselines_measured &&
    awk -v n="$NOTICEABLE" -v p="$BASE_PROCESS" -v e="$BASE_END" -v l="$BASE_PROBE" \
      'BEGIN { print n + (p > e ? p : e) + l }'
}
# The tick within 100 ms of the keys, the cue's 400 ms, then a look or two of the probe.
banner_limit() { baselines_measured && awk -v m="$BANNER_MARGIN" -v l="$BASE_PROBE" 'BEGIN { print 0.5 + m + 2 * l }'; }
