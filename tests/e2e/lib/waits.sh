# Waits for what the game or a desktop will bring about, each with a limit. Sourced by harness.sh
# and by the private session (tests/session/).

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

# The lines a file holds, 0 while it is not there.
lines_in() { if [[ -f "$1" ]]; then wc -l <"$1"; else echo 0; fi; }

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
