# A private PulseAudio for the suites that listen to the game, the private session's
# (tests/session/): in its own runtime directory, its one sink a pipe read at the pace of a
# sound card into $WORK/mixed.raw.
# Usage: source pulse.sh, after lib.sh.
require_tools pulseaudio pactl

PA_PID=
READER_PID=
stop_sound_server() {
  [[ -n "$PA_PID" ]] && kill -CONT "$PA_PID" 2>/dev/null && kill -KILL "$PA_PID" 2>/dev/null
  wait "$PA_PID" 2>/dev/null || true
  stop_process "$READER_PID" 5
  PA_PID=
  READER_PID=
}

# In its own runtime directory, where the game looks for it as for a desktop's server. Its one
# sink is a pipe read at the pace of a sound card, so the recording holds what it mixed; with
# "null" as $1, the null sink a machine without a sound card has, slow to start a stream.
start_sound_server() {
  local sink="module-pipe-sink sink_name=mixed file=$WORK/mixed.fifo format=s16le rate=48000 channels=1 use_system_clock_for_timing=yes"
  [[ "${1:-}" == null ]] && sink="module-null-sink sink_name=null rate=48000 channels=1"
  session_runtime "$WORK"
  rm -f "$WORK/mixed.fifo"
  mkfifo "$WORK/mixed.fifo"
  # Its reader first: the sink's pipe has one to write to as the server starts.
  cat "$WORK/mixed.fifo" >"$WORK/mixed.raw" &
  READER_PID=$!
  local answered=0
  session_start_pulse "$sink" "$WORK/pulse.log" || answered=$?
  PA_PID=$SESSION_PULSE_PID
  ((answered != 0)) || return 0
  echo "the sound server did not start:" >&2
  cat "$WORK/pulse.log" >&2
  return 1
}


