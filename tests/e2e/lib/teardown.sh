# The end of everything a suite started, however the suite ends. Sourced by harness.sh.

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
  POLL=0.1 within 2 rm -rf "$WORK" 2>/dev/null || true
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
