# The end-to-end suites' harness: the processes a suite starts and their end however it
# ends, the report of each check, retries that name their race, checks of time against a
# baseline taken in the same run, and the summary. What the game shows is read by look.sh;
# how a desktop is reached is a driver's (drivers/).
# Usage: source harness.sh COILRUN PROBE
set -euo pipefail

COILRUN=$1
PROBE=$2
# Ends the suite, with what to install, when one of the tools it needs is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/install-deps.sh --test)"; exit 1; }
  done
}
require_tools awk pgrep timeout
WORK=$(mktemp -d)

# No wait of a suite's is without a limit. A tool that talks to a server the suite started (an
# X server, a sound server) would wait for it for ever were that server stopped or hung: each
# call has a limit, past which it fails the check it serves. Commands that wait by their own
# --sync have a shorter timeout of their own.
TOOL_LIMIT=30
xdotool() { timeout "$TOOL_LIMIT" xdotool "$@"; }
xwininfo() { timeout "$TOOL_LIMIT" xwininfo "$@"; }
xprop() { timeout "$TOOL_LIMIT" xprop "$@"; }
pactl() { timeout "$TOOL_LIMIT" pactl "$@"; }
probe() { timeout "$TOOL_LIMIT" "$PROBE" "$@"; }
XVFB_PID=
GAME_PID=
WID=
FAILURES=0
PASSES=0

# Every process a suite starts is in the process group it leads (ctest starts it through
# setsid, a shell as a job of its own), or in a group of its own written to $WORK/groups. The
# suite ends them all however it ends: at its exit, on SIGINT, SIGTERM or SIGHUP, and killed
# outright or orphaned, through a watcher that outlives it by half a second; so no display,
# compositor or sound server is left behind for the next run.
LEADS_ITS_GROUP=0
[[ "$(ps -o pgid= -p $$ | tr -d ' ')" == "$$" ]] && LEADS_ITS_GROUP=1
own_group() { echo "$1" >>"$WORK/groups"; }
# Kills what is left, stopped or not; $1 is the one process spared, the shell doing it.
end_everything_started() {
  local spared=$1 pid group members=()
  if [[ -f "$WORK/groups" ]]; then
    while read -r group; do
      kill -CONT -- "-$group" 2>/dev/null || true
      kill -KILL -- "-$group" 2>/dev/null || true
    done <"$WORK/groups"
  fi
  if ((LEADS_ITS_GROUP)); then
    mapfile -t members < <(pgrep -g "$$")
    for pid in "${members[@]}"; do
      [[ $pid == "$spared" || $pid == "$BASHPID" ]] && continue
      kill -CONT "$pid" 2>/dev/null || true
      kill -KILL "$pid" 2>/dev/null || true
    done
  fi
  # What was started outside the group may still be writing there as it ends (Wine's server
  # saving its prefix's registry); under errexit a failed removal would fail a suite whose
  # checks all passed.
  rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK"; } || true
}
watch_over_the_suite() {
  local suite=$$ parent=$PPID
  (
    trap '' INT TERM HUP
    while kill -0 "$suite" 2>/dev/null && kill -0 "$parent" 2>/dev/null; do sleep 0.5; done
    end_everything_started none
  ) </dev/null >/dev/null 2>&1 &
  # Out of the job table, so that its end at the suite's is not reported.
  disown $!
}

# What a suite stops in its own way before the rest is ended (a compositor, a sound server),
# each step run whatever came of the one before, so that a step that fails cannot leave the
# X server or anything else behind.   tear_down_with FUNCTION
TEARDOWN=()
tear_down_with() { TEARDOWN+=("$1"); }
cleanup() {
  local step
  for step in ${TEARDOWN[@]+"${TEARDOWN[@]}"}; do
    "$step" || true
  done
  [[ -n "$GAME_PID" ]] && kill "$GAME_PID" 2>/dev/null || true
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
  end_everything_started "$$"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
watch_over_the_suite

# ctest ends a suite that runs past its TIMEOUT without a word of what it was doing: the suite
# has a limit of its own a little under that (E2E_SUITE_LIMIT, seconds), at which it fails,
# says which check was running and what it had seen, and tears down.
RUNNING_CHECK="its start"
out_of_time() {
  echo "FAIL - the suite ran past its own limit of $E2E_SUITE_LIMIT s, during: $RUNNING_CHECK"
  FAILURES=$((FAILURES + 1))
  finish || true
  exit 1
}
if [[ -n "${E2E_SUITE_LIMIT:-}" ]]; then
  trap out_of_time USR1
  (
    trap '' INT TERM HUP
    sleep "$E2E_SUITE_LIMIT" && kill -USR1 $$ 2>/dev/null
  ) </dev/null >/dev/null 2>&1 &
  disown $!
fi

# Each line names the desktop it was seen on, where the suite runs on one of several.
on_desktop() { echo "${DESKTOP:+on $DESKTOP: }$1"; }
pass() {
  echo "ok   - $(on_desktop "$1")"
  PASSES=$((PASSES + 1))
}
# What the game said, where it ended by itself: its own lines, not a protocol trace.
said_before_it_ended() {
  [[ -n "$GAME_PID" ]] && ! kill -0 "$GAME_PID" 2>/dev/null || return 0
  echo "       the game is no longer running; its last words:"
  grep -av '^\[[0-9. ]*\] ' "$WORK/game.log" 2>/dev/null | tail -n 5 | sed 's/^/       | /'
}
fail() {
  echo "FAIL - $(on_desktop "$1")"
  [[ $# -gt 1 ]] && echo "       $2"
  said_before_it_ended || true
  cells 2>/dev/null | sed 's/^/       /' || true
  save_shot "${E2E_SHOTS:-/tmp}/coilrun-e2e-failure-$PASSES-$FAILURES.png" || true
  # The whole of what the desktop showed too, as the picture may have been found in part.
  PROBE_AREA= save_shot "${E2E_SHOTS:-/tmp}/coilrun-e2e-failure-$PASSES-$FAILURES-whole.png" || true
  FAILURES=$((FAILURES + 1))
}
# A check that passed by a relaxation of what it asks (RELAXED_BY, set by the check) says so in
# its line, and the relaxation is listed in the summary beside the retries.
RELAXED_BY=
check() {
  local name=$1
  shift
  RUNNING_CHECK=$(on_desktop "$name")
  RELAXED_BY=
  if "$@"; then
    pass "$name${RELAXED_BY:+ (relaxed: $RELAXED_BY)}"
    [[ -z "$RELAXED_BY" ]] || RETRIED+=("$name: relaxed, $RELAXED_BY")
  else
    fail "$name"
  fi
}
# A check that cannot be made to fail on this desktop, said so rather than passed: its line
# reads "not run", with why, and the summary lists it.   not_run NAME WHY
NOT_RUN=()
not_run() {
  echo "not run - $(on_desktop "$1"): $2"
  NOT_RUN+=("$(on_desktop "$1"): $2")
}

# Waits up to $1 seconds for a condition that key presses or ticks will bring about. The
# limit is the clock's, not a count of tries, so that a slow look cannot stretch it: the
# condition is tried again until a try that began after the limit has failed too.
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }
# The moment $1 seconds from now, in now_us's microseconds.
deadline_in() { echo $(($(now_us) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000000 }'))); }
within() {
  local deadline tried_at
  deadline=$(deadline_in "$1")
  shift
  while :; do
    tried_at=$(now_us)
    "$@" && return 0
    ((tried_at < deadline)) || return 1
    sleep "${POLL:-0.05}"
  done
}
eventually() { within 2 "$@"; }

# Tries a check a few times before failing, where its race is with the desktop's own pace or
# the tick and not with the game: a compositor that has not mapped or rescaled the window
# yet, presses that have to land within one tick, a picture read as a step is drawn. $3 says
# which race, beside each use; never where a second try would hide a fault of the game. Says
# how many tries it took; those that took more than one are listed at the suite's end.
RACE_PRESS="a press may land just as a step is drawn"
RACE_QUICK_TURN="Up and Left have to land within one tick"
RACE_STEP="a step may be drawn as the probe reads the picture"
RACE_MAPPED="the compositor maps and scales the window at its own pace"
RACE_RESCALED="the compositor applies a new scale at its own pace"
RACE_RESIZED="the X server applies a new size at its own pace, and a step may be drawn as the probe reads"
RACE_FINGER="a finger's moves reach the page through the browser's own input queue, at its pace"
RACE_LAID_OUT="the browser lays the page out at a new viewport at its own pace"
RACE_RESUMED="the browser resumes a page's frames at its own pace once it is seen"
RACE_QUICK_STROKE="the stroke's two legs have to land within one tick"
RACE_PIECES="a cue may be heard in pieces, where the summary says why"
RACE_EAT_THEN_TURN="food is laid at random, Up and Left have to land within one tick, and $RACE_PIECES"
RETRIED=()
# Games that did not end cleanly when stopped (drivers/base.sh notes them).
UNCLEAN=()
retry() {
  local name=$1 tries=$2 race=$3 try
  shift 3
  RUNNING_CHECK=$(on_desktop "$name")
  for try in $(seq "$tries"); do
    if "$@"; then
      pass "$name (try $try of $tries)"
      ((try == 1)) || RETRIED+=("$name: $try tries ($race)")
      return
    fi
    ((try == tries)) || echo "       try $try failed; again, as $race"
  done
  fail "$name" "no success in $tries tries"
}

# Runs a check up to $1 times while it answers 2: it could not bring about what it looks at
# (an eat, a game over) for a race of the tick's, and says so. Any other failure fails at once:
# what it then looked at was wrong.
# Every try past the first is noted, with the race $2 names, for the summary.
#   until_brought_about TRIES RACE CHECK...
until_brought_about() {
  local tries=$1 race=$2 status try
  shift 2
  for try in $(seq "$tries"); do
    status=0
    "$@" || status=$?
    if ((status != 2)); then
      ((try == 1)) || RETRIED+=("$RUNNING_CHECK: $try tries ($race)")
      return "$status"
    fi
  done
  RETRIED+=("$RUNNING_CHECK: $tries tries, none brought it about ($race)")
  return 1
}

# A build with AddressSanitizer, whose allocator keeps freed memory a while on purpose.
sanitized() { grep -qa __asan_init "$COILRUN"; }
# What a check that heard a cue in pieces answers: in a player's build on a desktop whose sound
# path is the game's own, a failure; under the sanitizers, which slow the audio thread and
# SDL's own past a sound card's pace, beside a busy core, another try (2), said so in the
# summary; the same where the driver says the desktop's own sound path may break a tone on a
# busy machine (PIECES_MAY_BE_THE_DESKTOPS: why).
cue_in_pieces() {
  local why=
  if sanitized; then
    why="under the sanitizers"
  elif [[ -n "${PIECES_MAY_BE_THE_DESKTOPS:-}" ]]; then
    why=$PIECES_MAY_BE_THE_DESKTOPS
  else
    return 1
  fi
  echo "       heard in pieces $why: tried again"
  RETRIED+=("a cue heard in pieces $why")
  return 2
}

seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'; }
under() { awk -v t="$1" -v l="$2" 'BEGIN { exit !(t < l) }'; }

# Waits up to $1 seconds for the game to end, timed from $2 (an $EPOCHREALTIME); sets
# ENDED_STATUS and ENDED_AFTER, and fails while it still runs.
# Conditions to wait for, with what they are about as their arguments.
process_gone() { ! kill -0 "$1" 2>/dev/null; }
group_gone() { ! kill -0 -- "-$1" 2>/dev/null; }
file_written() { [[ -s "$1" ]]; }
socket_there() { [[ -S "$1" ]]; }
file_grown_past() { (($(stat -c %s "$1" 2>/dev/null || echo 0) > $2)); }
await_end() {
  if ! POLL=0.01 within "$1" process_gone "$GAME_PID"; then
    echo "       still running after $1 s"
    return 1
  fi
  ENDED_STATUS=0
  wait "$GAME_PID" || ENDED_STATUS=$?
  GAME_PID=
  ENDED_AFTER=$(seconds_since "$2")
  echo "       ended with $ENDED_STATUS after $ENDED_AFTER s"
}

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
# Where the checks that needed more than one try are noted for the run's own summary (test.sh
# prints them at its end): a file in the folder ctest runs the suites in.
RETRIES_NOTED=${E2E_RETRIES:-$PWD/e2e-retries.log}
finish() {
  if ((${#NOT_RUN[@]} > 0)); then
    echo "checks not run, as they cannot fail here:"
    printf '    %s\n' "${NOT_RUN[@]}"
    printf "$(basename "$0" .sh)${DRIVER:+ $DRIVER}: not run: %s\n" "${NOT_RUN[@]}" >>"$RETRIES_NOTED" 2>/dev/null || true
  fi
  if ((${#RETRIED[@]} > 0)); then
    echo "checks that needed more than one try, or passed relaxed:"
    printf '    %s\n' "${RETRIED[@]}"
    printf "$(basename "$0" .sh)${DRIVER:+ $DRIVER}: %s\n" "${RETRIED[@]}" >>"$RETRIES_NOTED" 2>/dev/null || true
  fi
  if ((${#UNCLEAN[@]} > 0)); then
    echo "FAIL - games that did not end cleanly when stopped:"
    printf '    %s\n' "${UNCLEAN[@]}"
    FAILURES=$((FAILURES + 1))
  fi
  echo "$PASSES passed, $FAILURES failed"
  [[ $FAILURES -eq 0 ]]
}
