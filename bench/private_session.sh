# The benchmarks' private session, the suites' own (tests/session/private_session.sh): an X
# server, a home, runtime folder and PulseAudio server, the stand-in pad, and a weston of the
# bench's own, so that a figure counts only what the bench started. Sourced by the measuring
# scripts; the functions write under "$work", and the caller's cleanup ends what xvfb_pid and
# pulse_pid name.

source "$(dirname "${BASH_SOURCE[0]}")/../tests/session/private_session.sh"

xvfb_pid=
pulse_pid=
weston_pid=

# $@: more options for Xvfb.
start_private_x() {
  session_start_x "$work" 1280x1024x24 "$@" || { echo "${0##*/}: the X server did not start" >&2; exit 1; }
  xvfb_pid=$SESSION_X_PID
}

# Nothing of the caller's desktop or sound server reaches the game.
use_private_runtime() {
  unset SDL_AUDIODRIVER WAYLAND_DISPLAY
  session_runtime "$work"
}

# A PulseAudio server with a null sink, in the private runtime directory.
start_pulse() {
  session_start_pulse "module-null-sink sink_name=null" "$work/pulse.log" ||
    { echo "${0##*/}: the sound server did not start" >&2; exit 1; }
  pulse_pid=$SESSION_PULSE_PID
}

# The stand-in SDL of the build measured, its pad driven through $PAD_FIFO (descriptor 9).
#   use_stand_in_pad BUILD
use_stand_in_pad() { session_stand_in_pad "$1/tests/pads" "$work" || exit 1; }

stop_pulse() {
  kill "$pulse_pid" 2>/dev/null || true
  wait "$pulse_pid" 2>/dev/null || true
  pulse_pid=
}

# A weston of the bench's own, headless, at $XDG_RUNTIME_DIR/bench-wayland: WAYLAND_DISPLAY
# bench-wayland reaches it.
start_private_weston() {
  weston --backend=headless-backend.so --socket=bench-wayland --idle-time=0 >"$work/weston.log" 2>&1 &
  weston_pid=$!
  within 5 socket_there "$XDG_RUNTIME_DIR/bench-wayland" && return
  echo "${0##*/}: weston did not start" >&2
  exit 1
}

# Ends what the session started, and the processes named, and removes "$work".
#   end_private_session PID...
end_private_session() {
  local pid
  for pid in "$@" "$weston_pid" "$pulse_pid" "$xvfb_pid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
