# Each check's line, and the suite's summary. Sourced by harness.sh.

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
