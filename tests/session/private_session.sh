# A private session, the one the end-to-end suites and the benchmarks both play the game in: an
# X server of its own, a home and runtime folder of its own, a PulseAudio server of its own,
# and the stand-in SDL's pad, so that what a check sees and a figure counts is only what it
# started. Sourced; each function writes under the folder it is given and says what it
# started in a variable the caller ends (SESSION_X_PID, SESSION_PULSE_PID).

SESSION_X_PID=
SESSION_PULSE_PID=

# The suites' waits with a limit (within) and the conditions they wait for, where the suites'
# harness has not already brought them.
declare -F within >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/waits.sh"

# Xvfb at the first free display, its screen SCREEN (WIDTHxHEIGHTxDEPTH), and more options;
# DISPLAY names it. Its log is FOLDER/xvfb.log.   session_start_x FOLDER SCREEN [OPTION...]
session_start_x() {
  local folder=$1 screen=$2
  shift 2
  # Gone first: a file left by an X server started before would be read as this one's number.
  rm -f "$folder/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$folder/display" 2>"$folder/xvfb.log" &
  SESSION_X_PID=$!
  within 5 file_written "$folder/display" || return 1
  export DISPLAY=":$(cat "$folder/display")"
  unset WAYLAND_DISPLAY
}

# A home and a runtime folder under FOLDER, as a session gives them: the runtime folder only
# its owner's; no other sound server named.   session_runtime FOLDER
session_runtime() {
  export HOME=$1/home XDG_RUNTIME_DIR=$1/run
  unset PULSE_SERVER
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR/pulse"
  chmod 700 "$XDG_RUNTIME_DIR"
}

pulse_answers() { pactl info >/dev/null 2>&1; }
# PulseAudio in the runtime folder, where the game looks for it as for a desktop's, anyone let
# in; its one sink SINK (a module with its arguments). Its log is LOG.
#   session_start_pulse SINK LOG
session_start_pulse() {
  pulseaudio --daemonize=no -n --use-pid-file=no --exit-idle-time=-1 --log-target=stderr \
    --load="module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse/native auth-anonymous=1" \
    --load="$1" >"$2" 2>&1 &
  SESSION_PULSE_PID=$!
  within 5 pulse_answers
}

# The stand-in SDL in STAND_IN (a build's tests/pads) found first, its pad driven through FOLDER/pad.fifo, held
# open both ways on descriptor 9 so that neither end waits for the other; what is asked of its
# motors in FOLDER/rumbles, what the program opens in FOLDER/pad_opens, a line in
# FOLDER/pad_played for each set of moves played out.
#   session_stand_in_pad STAND_IN FOLDER
session_stand_in_pad() {
  local stand_in
  stand_in=$(realpath "$1")
  [[ -f "$stand_in/libSDL2-2.0.so.0" ]] || { echo "no stand-in SDL in $stand_in" >&2; return 1; }
  export LD_LIBRARY_PATH=$stand_in${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
  export PAD_FIFO=$2/pad.fifo PAD_RUMBLES=$2/rumbles PAD_OPENS=$2/pad_opens PAD_PLAYED=$2/pad_played
  mkfifo "$PAD_FIFO"
  exec 9<>"$PAD_FIFO"
}
