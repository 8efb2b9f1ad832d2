#!/usr/bin/env bash
# The game's cues through PipeWire, the sound server of current desktops, by its PulseAudio
# service: PipeWire, WirePlumber and pipewire-pulse on a session bus of their own, in a runtime
# folder of their own, with a null sink whose monitor is recorded. The cues arrive whole and in
# order, nothing of the sound server runs between them, and a server that dies or comes back
# never holds the game.
TONES=$3
source "$(dirname "$0")/../lib/desktop_suite.sh" "$1" "$2"
require_tools pipewire wireplumber pipewire-pulse dbus-daemon pactl parecord

SERVER_PIDS=()
RECORDER_PID=
stop_recorder() {
  stop_process "$RECORDER_PID" 5
  RECORDER_PID=
}
stop_sound_server() {
  stop_recorder
  local pid
  for pid in "${SERVER_PIDS[@]}"; do
    kill -CONT "$pid" 2>/dev/null
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
  done
  SERVER_PIDS=()
}
tear_down_with stop_sound_server

null_sink_loaded() { pactl load-module module-null-sink sink_name=cues rate=48000 channels=1 >/dev/null 2>&1; }
cues_made_the_default() { pactl set-default-sink cues >/dev/null 2>&1; }

# The session bus first, which WirePlumber and pipewire-pulse look for; then PipeWire, its
# session manager and its PulseAudio service, the way a desktop session starts them.
start_sound_server() {
  export XDG_RUNTIME_DIR=$WORK/run HOME=$WORK/home
  unset PULSE_SERVER
  mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  local bus=$WORK/bus
  # What a killed server left behind.
  rm -rf "$bus" "$XDG_RUNTIME_DIR"/pipewire-0* "$XDG_RUNTIME_DIR/pulse"
  dbus-daemon --session --nofork --address="unix:path=$bus" >"$WORK/dbus.log" 2>&1 &
  SERVER_PIDS+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
  pipewire >"$WORK/pipewire.log" 2>&1 &
  SERVER_PIDS+=($!)
  within 5 test -S "$XDG_RUNTIME_DIR/pipewire-0" || { echo "       pipewire did not start"; return 1; }
  wireplumber >"$WORK/wireplumber.log" 2>&1 &
  SERVER_PIDS+=($!)
  pipewire-pulse >"$WORK/pipewire-pulse.log" 2>&1 &
  SERVER_PIDS+=($!)
  within 10 pactl info >/dev/null 2>&1 || {
    echo "       PipeWire's PulseAudio service did not start:"
    tail -n 3 "$WORK"/pipewire*.log "$WORK/wireplumber.log" | sed 's/^/       /'
    return 1
  }
  # The service may answer before it can load a module or make the sink the default
  # ("Failure: Not supported", on a busy machine): each is asked again.
  within 5 null_sink_loaded && within 5 cues_made_the_default || {
    echo "       PipeWire's PulseAudio service made no null sink"
    return 1
  }
  start_recorder
}

# Appends what the sink plays to mixed.raw.
start_recorder() {
  parecord --raw --format=s16le --rate=48000 --channels=1 --latency-msec=20 \
    --device=cues.monitor >>"$WORK/mixed.raw" 2>"$WORK/parecord.log" &
  RECORDER_PID=$!
  local size
  size=$(stat -c %s "$WORK/mixed.raw" 2>/dev/null || echo 0)
  within 2 file_grown_past "$WORK/mixed.raw" "$size"
}

sound_server_pids() { printf '%s\n' "${SERVER_PIDS[@]:1}"; }
# Wake-ups of each thread of PipeWire's three processes, a line each: thread id,
# process/thread, count.
thread_wakeups() {
  local pid task
  for pid in $(sound_server_pids); do
    for task in /proc/"$pid"/task/*; do
      awk -v id="${task##*/}" -v who="$(cat /proc/"$pid"/comm 2>/dev/null)/$(cat "$task/comm" 2>/dev/null)" \
        '/^(non)?voluntary_ctxt_switches:/ { sum += $2 } END { print id, who, sum + 0 }' \
        "$task/status" 2>/dev/null
    done
  done
}
# Per thread, what it did between two of those lists: process/thread, wake-ups.
wakeups_between() {
  awk 'NR == FNR { before[$1] = $3; next } { print $2, $3 - ($1 in before ? before[$1] : 0) }' "$1" "$2"
}

start_x
export E2E_AUDIODRIVER=pulseaudio SDL_AUDIODRIVER=pulseaudio
start_sound_server || { echo "FAIL - PipeWire did not start"; exit 1; }
echo "       $("$(command -v pipewire)" --version | tail -n 1)"
start_game
measure_baselines start_game

check "between cues no stream of the game's is open on PipeWire" within 2 no_stream_of_the_game


check "the eat cue (880 then 990 Hz, 70 ms each) and the game-over cue (300 then 200 Hz, 200 ms each) arrive whole, in order" \
  until_brought_about 3 "$RACE_EAT_THEN_TURN" eat_then_game_over
check "once the cues are over the game's stream is closed again" within 2 no_stream_of_the_game
check "the sound system prints nothing of its own" bash -c "[[ ! -s '$WORK/game.log' ]]"

# With the recorder stopped, which keeps the sink running while it reads the monitor, and
# once WirePlumber has suspended the idle sink, which it does some 5 s after its last stream.
# PipeWire and its PulseAudio service, which carry the game's stream, are counted; WirePlumber
# is shown beside them: where no udev runs, as here, it watches /dev itself, and any program's
# write to /dev/null wakes it.
sink_suspended() { pactl list short sinks | awk '$2 == "cues" { print $NF }' | grep -q SUSPENDED; }
idle_between_cues() {
  within 2 no_stream_of_the_game || return 1
  stop_recorder
  within 12 sink_suspended || echo "       the sink was not seen suspended within 12 s"
  thread_wakeups >"$WORK/wakeups.before"
  sleep 3
  thread_wakeups >"$WORK/wakeups.after"
  start_recorder
  local woke
  wakeups_between "$WORK/wakeups.before" "$WORK/wakeups.after" |
    awk '$2 > 0 { printf "       %s woke %d times in 3 s\n", $1, $2 }'
  woke=$(wakeups_between "$WORK/wakeups.before" "$WORK/wakeups.after" |
    awk '$1 !~ /^wireplumber\// { sum += $2 } END { print sum + 0 }')
  echo "       PipeWire and pipewire-pulse: $woke wake-ups in 3 s between cues"
  # At most once a second, as for PulseAudio.
  ((woke <= 3))
}
check "after the cues PipeWire does not wake for the game" idle_between_cues

# A null sink is slow to start a stream: the cue may be late, but the game is on time.
game_overs_on_time() {
  banners_follow_their_cues 5 && [[ ! -s "$WORK/game.log" ]]
}
check "five game-overs on PipeWire's null sink: no line, each banner after its cue and a few hundred ms after the fatal tick at most" \
  game_overs_on_time

killed_during_a_cue() {
  within 2 no_stream_of_the_game || return 1
  cue_started || return 1
  stop_sound_server
  within "$(banner_limit)" game_over_banner_up || return 1
  keys space
  eventually has_drawn_a_snake || return 1
  sed 's/^/       game: /' "$WORK/game.log"
  [[ "$(grep -c '^coilrun: no sound' "$WORK/game.log")" == 1 && "$(wc -l <"$WORK/game.log")" == 1 ]]
}
check "PipeWire killed in a cue: the game plays on and says so in one line" killed_during_a_cue

comes_back() {
  start_sound_server || return 1
  sleep 3  # a lost device is tried again after that long
  cue_started
}
retry "PipeWire started again is used again" 2 \
  "the game tries a lost device again 3 s after it failed, which may fall just after the cue" \
  comes_back
stop_game

finish
