# Weston, the reference compositor, with its x11 backend and its desktop shell: the game's
# window under the title bar libdecor draws, whose close button a player clicks.
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
require_tools weston weston-info

DESKTOP_NAME=weston
SCALES="1 2"
WESTON_PID=
WESTON_SCALE=1
weston_answers() { WAYLAND_DISPLAY=coilrun-weston timeout 3 weston-info >/dev/null 2>&1; }

# $1: the output's scale; $2: its shell; $3: its backend, "x11" (an output window in the
# private X server, and a keyboard seat) or "headless" (neither); what follows goes to weston.
start_weston() {
  stop_weston
  WESTON_SCALE=$1
  local shell=$2 backend=$3
  export XDG_RUNTIME_DIR=$WORK/weston-run
  runtime_folder "$XDG_RUNTIME_DIR"
  # Its panel's one launcher starts nothing: on a busy machine weston once took the click that
  # focuses the game, just after its output came up, at its top-left corner, where the default
  # launcher opened a terminal over the game.
  printf '[shell]\nlocking=false\n\n[launcher]\nicon=/usr/share/weston/icon_window.png\npath=/bin/true\n' >"$WORK/weston.ini"
  launch weston weston --backend="$backend-backend.so" --shell="$shell-shell.so" \
    --socket=coilrun-weston --scale="$1" --idle-time=0 --config="$WORK/weston.ini" "${@:4}"
  WESTON_PID=$LAUNCHED
  came_up weston 10 socket_there "$XDG_RUNTIME_DIR/coilrun-weston" || return 1
  # The socket comes before weston answers on it: on a busy machine its start (its renderer,
  # its shell) once kept the game's first roundtrip waiting past the game's own bound.
  came_up weston 20 weston_answers || return 1
  [[ "$backend" == x11 ]] || return 0
  WID=$(timeout 10 xdotool search --sync --class 'Weston Compositor' | head -1)
  [[ -n "$WID" ]] || { echo "       weston showed no output window"; return 1; }
}
pause_desktop() { kill -STOP "$WESTON_PID"; }
resume_desktop() { kill -CONT "$WESTON_PID"; }
stop_weston() {
  stop_process "$WESTON_PID" 5
  WESTON_PID=
  unset PROBE_AREA
}
# In logical pixels: room for the panel, the title bar and the window at either scale.
desktop_up() {
  if [[ "$1" == 2 ]]; then
    start_weston "$1" desktop x11 --width=800 --height=600
  else
    start_weston "$1" desktop x11 --width=900 --height=700
  fi
}
desktop_down() {
  stop_game
  stop_weston
}
game_up() { wayland_game_up coilrun-weston; }
# libdecor's close button, at the right end of its title bar.
ask_to_close() {
  area
  PROBE_AREA= xdotool mousemove --window "$WID" $((AREA_X + AREA_W - 16 * WESTON_SCALE)) \
    $((AREA_Y - 12 * WESTON_SCALE)) click 1
}
