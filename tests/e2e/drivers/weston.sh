# Weston, the reference compositor, with its x11 backend and its desktop shell: the game's
# window under the title bar libdecor draws, whose close button a player clicks.
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
require_tools weston

DESKTOP_NAME=weston
SCALES="1 2"
WESTON_PID=
WESTON_SCALE=1
desktop_up() {
  WESTON_SCALE=$1
  export XDG_RUNTIME_DIR=$WORK/weston-run
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # In logical pixels: room for the panel, the title bar and the window at either scale.
  local size="--width=900 --height=700"
  [[ "$1" == 2 ]] && size="--width=800 --height=600"
  # shellcheck disable=SC2086
  weston --backend=x11-backend.so --shell=desktop-shell.so --socket=coilrun-weston $size \
    --scale="$1" --idle-time=0 --no-config >"$WORK/weston.log" 2>&1 &
  WESTON_PID=$!
  socket_up() { [[ -S "$XDG_RUNTIME_DIR/coilrun-weston" ]]; }
  within 5 socket_up || { tail -5 "$WORK/weston.log"; return 1; }
  WID=$(timeout 10 xdotool search --sync --class 'Weston Compositor' | head -1)
  [[ -n "$WID" ]]
}
desktop_down() {
  [[ -n "$WESTON_PID" ]] && kill "$WESTON_PID" 2>/dev/null && wait "$WESTON_PID" 2>/dev/null || true
  WESTON_PID=
  unset PROBE_AREA
}
game_up() { wayland_game_up coilrun-weston; }
# libdecor's close button, at the right end of its title bar.
ask_to_close() {
  area
  PROBE_AREA= xdotool mousemove --window "$WID" $((AREA_X + AREA_W - 16 * WESTON_SCALE)) \
    $((AREA_Y - 12 * WESTON_SCALE)) click 1
}
