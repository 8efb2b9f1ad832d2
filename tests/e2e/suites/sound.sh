#!/usr/bin/env bash
# The game's cues through a real sound server, a private PulseAudio: a cue arrives whole, no
# stream of the game's is open between cues, and a server that hangs, dies or comes back never
# holds the game.
TONES=$3
source "$(dirname "$0")/../lib/desktop_suite.sh" "$1" "$2"
source "$(dirname "$0")/../lib/pulse.sh"
tear_down_with stop_sound_server

# A close or SIGTERM gives an audio thread stuck in a sound server that does not answer this
# long before leaving it be, as the game is made to.
AUDIO_GRACE=0.3
end_limit_with_a_hung_server() {
  awk -v l="$(end_limit)" -v g="$AUDIO_GRACE" 'BEGIN { print l + g }'
}

# Sends SIGTERM, or closes the window, and waits at most $2 seconds for status 0.
ends_within() {
  local how=$1 limit=$2 asked
  asked=$EPOCHREALTIME
  if [[ $how == close ]]; then close_window; else kill -TERM "$GAME_PID"; fi
  await_end 3 "$asked" && [[ $ENDED_STATUS == 0 ]] && under "$ENDED_AFTER" "$limit"
}

start_x
export E2E_AUDIODRIVER=pulseaudio SDL_AUDIODRIVER=pulseaudio
start_sound_server

start_game
measure_baselines start_game
quiet_between_cues() {
  # An eat cue the snake came upon by itself may still be lingering.
  within 2 no_stream_of_the_game
}
check "between cues no stream of the game's is open on the server" quiet_between_cues

# What the server mixed since a byte count of the recording, as (start ms, length ms, Hz).
heard_since() {
  tail -c +$(($1 + 1)) "$WORK/mixed.raw" >"$WORK/cue.raw"
  "$TONES" "$WORK/cue.raw"
}
first_tone_heard_since() { heard_since "$1" | awk '$3 > 280 && $3 < 320 { found = 1 } END { exit !found }'; }

cue_arrives_whole() {
  local before tones
  within 2 no_stream_of_the_game || return 1
  before=$(recorded_bytes)
  cue_started || { echo "       no game over in three tries"; return 1; }
  # The cue is over, and all of it mixed, once the game has closed its stream.
  within 3 no_stream_of_the_game || { echo "       the cue's stream stayed open"; return 1; }
  tones=$(heard_since "$before")
  echo "       heard (start ms, length ms, Hz): $(tr '\n' ';' <<<"$tones")"
  # The game-over cue, back to back: 300 Hz for 200 ms, then 200 Hz for 200 ms.
  awk 'prev && $3 > 180 && $3 < 220 && $2 > 185 && $2 < 215 { found = 1 }
       { prev = ($3 > 280 && $3 < 320 && $2 > 185 && $2 < 215) }
       END { exit !found }' <<<"$tones" || cue_in_pieces
}
check "the game-over cue reaches the server whole: 300 Hz, then 200 Hz, 200 ms each" \
  until_brought_about 3 "$RACE_PIECES" cue_arrives_whole
check "once the cue is over the game's stream is closed again" quiet_between_cues
check "the sound system prints nothing of its own" bash -c "[[ ! -s '$WORK/game.log' ]]"
check "nothing is created in the runtime directory" \
  bash -c "[[ -z \"\$(ls -A '$XDG_RUNTIME_DIR/pulse' | grep -v '^native\$' || true)\" ]]"

# Closed while its first tone sounds, the cue is dropped, not heard out: the server never
# mixes its second tone whole, and the game ends with 0.
closing_cuts_the_cue_short() {
  local before tones
  stop_game
  start_game
  within 2 no_stream_of_the_game || return 1
  before=$(recorded_bytes)
  game_over_now
  # The fatal step has come and the cue's first tone is sounding, as the recording hears it.
  within 1 a_stream_of_the_game || { echo "       Up and Left missed their tick: no cue began"; return 2; }
  within 1 first_tone_heard_since "$before" || { echo "       no 300 Hz tone was heard"; return 2; }
  close_window
  await_end 3 "$EPOCHREALTIME" && [[ $ENDED_STATUS == 0 ]] || return 1
  # 100 ms recorded past the game's end: all it played before it is in the recording.
  within 2 no_stream_of_the_game && within 2 recording_past $(($(recorded_bytes) + 9600))
  tones=$(heard_since "$before")
  echo "       heard (start ms, length ms, Hz): $(tr '\n' ';' <<<"$tones")"
  awk '$3 > 280 && $3 < 320 { first = 1 } END { exit !first }' <<<"$tones" ||
    { echo "       Up and Left missed their tick: no cue began"; return 2; }
  ! awk '$3 > 180 && $3 < 220 && $2 > 185 { whole = 1 } END { exit !whole }' <<<"$tones"
}
check "closing during the game-over cue cuts it short: its 200 Hz tone is never heard whole" \
  until_brought_about 3 "$RACE_QUICK_TURN" closing_cuts_the_cue_short
stop_game

# A home where nothing can be written, not even by root: libpulse cannot keep its cookie
# there, which is no fault of the sound, and says nothing of it.
quiet_with_a_home_it_cannot_write() {
  local home=$HOME
  HOME=/proc/coilrun-no-home start_game
  HOME=$home
  cue_started || return 1
  within 2 no_stream_of_the_game || return 1
  cue_started || return 1
  within 2 no_stream_of_the_game || return 1
  sed 's/^/       game: /' "$WORK/game.log"
  [[ ! -s "$WORK/game.log" ]]
}
check "with a home it cannot write to, the sound plays and stderr stays empty" \
  quiet_with_a_home_it_cannot_write
stop_game

# Sets SHOWN_AFTER: from the game's start to its window shown and focused.
start_and_time_the_window() {
  local started=$EPOCHREALTIME
  start_game
  SHOWN_AFTER=$(seconds_since "$started")
}
hung_at_start() {
  local starts=() healthy shown
  for _ in 1 2 3; do
    stop_game
    start_and_time_the_window
    starts+=("$SHOWN_AFTER")
  done
  healthy=$(printf '%s\n' "${starts[@]}" | median)
  stop_game
  kill -STOP "$PA_PID"
  start_and_time_the_window
  shown=$SHOWN_AFTER
  echo "       window shown after $shown s, with the server answering after $healthy s"
  under "$shown" "$(awk -v h="$healthy" -v n="$NOTICEABLE" 'BEGIN { print h + n }')" || return 1
  game_over_until "$(banner_limit)" game_over_banner_up || return 1
  ends_within term "$(end_limit_with_a_hung_server)"
}
check "a hung server holds neither the window, the game over, nor SIGTERM" hung_at_start
kill -CONT "$PA_PID"

hung_during_a_cue() {
  stop_game
  start_game
  within 2 no_stream_of_the_game || return 1
  cue_started || return 1
  kill -STOP "$PA_PID"
  within "$(banner_limit)" game_over_banner_up || return 1
  keys space
  eventually has_drawn_a_snake || return 1
  ends_within close "$(end_limit_with_a_hung_server)"
}
check "a server that hangs in a cue lets the game go on, and closing ends it" hung_during_a_cue
kill -CONT "$PA_PID"

killed_during_a_cue() {
  stop_game
  start_game
  within 2 no_stream_of_the_game || return 1
  cue_started || return 1
  kill -KILL "$PA_PID"
  wait "$PA_PID" 2>/dev/null || true
  PA_PID=
  within "$(banner_limit)" game_over_banner_up || { echo "       no banner within $(banner_limit) s"; return 1; }
  sed 's/^/       game: /' "$WORK/game.log"
  [[ "$(grep -c '^coilrun: no sound' "$WORK/game.log")" == 1 ]] || return 1
  [[ "$(wc -l <"$WORK/game.log")" == 1 ]]
}
check "a server killed in a cue: the game goes on at once and says so in one line" \
  killed_during_a_cue

comes_back() {
  stop_sound_server
  start_sound_server || return 1
  sleep 3  # a lost device is tried again after that long
  cue_started
}
retry "a server that comes back is used again" 2 \
  "the game tries a lost device again 3 s after it failed, which may fall just after the cue" \
  comes_back
stop_game

# A null sink takes a second or two to start draining a new stream: the cue is late, but it
# holds the game only as long as it lasts, and the sound system is not taken for dead.
game_overs_on_a_null_sink() {
  stop_sound_server
  start_sound_server null || return 1
  start_game
  banners_follow_their_cues 10 || return 1
  sed 's/^/       game: /' "$WORK/game.log"
  [[ ! -s "$WORK/game.log" ]]
}
check "ten game-overs on a null sink: no line, each banner after its cue and a few hundred ms after the fatal tick at most" \
  game_overs_on_a_null_sink
stop_game

finish
