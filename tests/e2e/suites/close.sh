#!/usr/bin/env bash
# Closing the window at any moment, even while a cue holds the game, ends it at once with 0.
source "$(dirname "$0")/../lib/desktop_suite.sh" "$@"
source "$(dirname "$0")/../lib/pulse.sh"
tear_down_with stop_sound_server

start_x
# A sound server of the suite's own, its sink read at a sound card's pace: the
# probe sees a cue begin as its stream opens.
start_sound_server || exit 1
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
unset SDL_AUDIODRIVER
start_game
measure_baselines start_game
stop_game

# Closes the window and waits for the game to end; fails when it takes longer than a player
# would notice, or ends with a status other than 0.
close_and_time() {
  local asked
  asked=$EPOCHREALTIME
  close_window
  await_end 3 "$asked" || return 1
  [[ $ENDED_STATUS == 0 ]] && under "$ENDED_AFTER" "$(end_limit)"
}

# Closed $1 seconds after the window shows.
closed_after() {
  start_game
  sleep "$1"
  close_and_time
}
for delay in 0 0.02 0.07 0.13 0.31; do
  check "closing ${delay} s after the window shows ends the game with status 0" closed_after "$delay"
done

# That the rest of the cue is dropped, not heard out, is checked where the sound is recorded;
# here the close is timed as any other.
during_the_game_over_cue() {
  start_game
  game_over_now
  # The game-over step has come and its 400 ms cue is playing: its stream is open.
  within 1 a_stream_of_the_game || { echo "       Up and Left missed their tick: no cue began"; stop_game; return 2; }
  close_and_time
}
check "closing during the game-over cue ends the game as fast as a plain close" \
  until_brought_about 3 "$RACE_QUICK_TURN" during_the_game_over_cue

finish
