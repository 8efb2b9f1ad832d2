# A private X server, and a home, runtime directory and PulseAudio server of the bench's own, so
# that a figure counts only what the bench started. Sourced by the measuring scripts; the
# functions write under "$work", and the caller's cleanup ends what xvfb_pid and pulse_pid name.

xvfb_pid=
pulse_pid=
weston_pid=

# $@: more options for Xvfb.
start_private_x() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$work/display")"
}

# Nothing of the caller's desktop or sound server reaches the game.
use_private_runtime() {
  unset SDL_AUDIODRIVER WAYLAND_DISPLAY PULSE_SERVER
  export HOME=$work/home XDG_RUNTIME_DIR=$work/run
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# A PulseAudio server with a null sink, in the private runtime directory.
start_pulse() {
  mkdir -p "$XDG_RUNTIME_DIR/pulse"
  pulseaudio --daemonize=no -n --use-pid-file=no --exit-idle-time=-1 \
    --load="module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse/native auth-anonymous=1" \
    --load="module-null-sink sink_name=null" >"$work/pulse.log" 2>&1 &
  pulse_pid=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return; sleep 0.05; done
  echo "${0##*/}: the sound server did not start" >&2
  exit 1
}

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
  for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/bench-wayland" ]] && return; sleep 0.05; done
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
