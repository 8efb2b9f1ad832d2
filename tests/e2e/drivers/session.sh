# A compositor of a desktop session, mutter or kwin, nested in the private X server: in a D-Bus
# session and a process group of its own, with a home and runtime folder of its own.

COMPOSITOR_PID=
stop_compositor() {
  stop_game
  # dbus-run-session and the compositor under it share one process group of their own; a
  # compositor slow to end on SIGTERM is not waited for.
  if [[ -n "$COMPOSITOR_PID" ]]; then
    kill -- "-$COMPOSITOR_PID" 2>/dev/null
    within 2 group_gone "$COMPOSITOR_PID" || kill -KILL -- "-$COMPOSITOR_PID" 2>/dev/null
    wait "$COMPOSITOR_PID" 2>/dev/null || true
  fi
  COMPOSITOR_PID=
  unset PROBE_AREA
}
# The top-level window whose title starts with $1; xdotool reads only WM_NAME, which the
# compositors leave unset.
window_titled() {
  xwininfo -root -children | awk -v want="\"$1" 'index($0, want) { print $1; exit }'
}
window_appears() { WID=$(window_titled "$1") && [[ -n "$WID" ]]; }

# $1: a name for its files and socket; $2: how the title of its output window starts; the
# rest, the command. Each gets a home and runtime folder of its own.
start_compositor() {
  local name=$1 title=$2
  shift 2
  export HOME=$WORK/$name-home XDG_CONFIG_HOME=$WORK/$name-home/config
  export XDG_RUNTIME_DIR=$WORK/$name-run
  mkdir -p "$XDG_CONFIG_HOME"
  runtime_folder "$XDG_RUNTIME_DIR"
  launch "$name" setsid dbus-run-session -- "$@"
  COMPOSITOR_PID=$LAUNCHED
  own_group "$COMPOSITOR_PID"
  came_up "$name" 10 socket_there "$XDG_RUNTIME_DIR/coilrun-$name" || return 1
  within 10 window_appears "$title" || { echo "       no window titled $title"; return 1; }
}

start_mutter() {
  start_compositor mutter 'mutter"' mutter --nested --wayland --no-x11 \
    --wayland-display=coilrun-mutter
}
# $1: the scale; $2 and $3: the output's size in logical pixels.
start_kwin() {
  # Its binary carries a file capability that a container may refuse to grant; a plain copy
  # runs anywhere.
  cp "$(command -v kwin_wayland)" "$WORK/kwin_wayland"
  start_compositor kwin 'KDE Wayland Compositor' "$WORK/kwin_wayland" --x11-display "$DISPLAY" \
    --scale "$1" --socket coilrun-kwin --width "$2" --height "$3"
}

# Mutter's focus ring may cover the outermost pixel on every side of the 600 x 400 picture; the
# cells are then found in the whole picture around what it leaves, as a smaller box would hold
# smaller cells.   behind_mutters_focus_ring "X Y W H"
behind_mutters_focus_ring() {
  local x y w h
  read -r x y w h <<<"$1"
  if ((w >= 596 && w < 600 && h >= 396 && h < 400)); then
    echo "$((x - (600 - w) / 2)) $((y - (400 - h) / 2)) 600 400"
  else
    echo "$1"
  fi
}
