#!/usr/bin/env bash
# Closing the window at any moment, even while a cue holds the game, ends it at once with 0.
source "$(dirname "$0")/lib.sh" "$@"

start_x

SLOWEST_CLOSE=0

# What this build takes to start and end a process with no window at all: a sanitizer build
# checks for leaks at exit, which a player's build does not. Closes are measured above it.
build_overhead() {
  local started=$EPOCHREALTIME
  DISPLAY= WAYLAND_DISPLAY= "$COILRUN" 2>/dev/null || true
  seconds_since "$started"
}
OVERHEAD=$(build_overhead)
PLAIN_LIMIT=$(awk -v o="$OVERHEAD" 'BEGIN { print 0.5 + o }')
echo "       this build starts and ends in $OVERHEAD s; a close may take up to $PLAIN_LIMIT s"

# Closes the window and waits for the game to end; fails when it takes longer than $1 seconds
# or ends with a status other than 0.
close_and_time() {
  local limit=$1 asked
  asked=$EPOCHREALTIME
  close_window
  await_end 2 "$asked" || return 1
  SLOWEST_CLOSE=$(awk -v t="$ENDED_AFTER" -v s="$SLOWEST_CLOSE" 'BEGIN { print (t > s ? t : s) }')
  [[ $ENDED_STATUS == 0 ]] && under "$ENDED_AFTER" "$limit"
}

for delay in 0 0.02 0.07 0.13 0.31; do
  after_a_while() {
    start_game
    sleep "$delay"
    close_and_time "$PLAIN_LIMIT"
  }
  check "closing ${delay} s after the window shows ends the game with status 0" after_a_while
done

during_the_game_over_cue() {
  start_game
  keys space
  sleep 0.15
  keys Up Left
  sleep 0.15  # the game-over step has come and its 400 ms cue is playing
  # Without the cue cut short, the rest of it (about 300 ms) would come on top of a plain close.
  close_and_time "$(awk -v s="$SLOWEST_CLOSE" 'BEGIN { print s + 0.15 }')"
}
check "closing during the game-over cue ends the game as fast as a plain close" \
  during_the_game_over_cue

finish
