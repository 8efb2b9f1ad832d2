# What the Wayland drivers share: the game a client of the compositor's socket, with the
# protocol traced so that the title it gave its window can be read back; its picture found in
# the compositor's output window, an X window of the private X server, and given the keyboard.

if sanitized; then
  # libdecor leaks on compositors that draw title bars themselves; its frames are found only
  # by the slow unwinder, as libwayland keeps no frame pointers, and only then suppressed.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:fast_unwind_on_malloc=0"
fi

# $1: the compositor's socket; what follows runs the game (as another user, say). The protocol
# is traced unless WAYLAND_TRACE is empty, for a check of what the game alone writes.
WAYLAND_TRACE=client
# A compositor may animate a window as it maps it (weston zooms it in: its picture shows
# 1198 x 798 at 2x for a moment on a busy machine): the box is taken once two looks agree,
# the one before kept in SETTLED_BOX.
SETTLED_BOX=
picture_settled() {
  find_picture && ((AREA_H >= 100)) || return 1
  [[ "$PROBE_AREA" == "$SETTLED_BOX" ]] && return 0
  SETTLED_BOX=$PROBE_AREA
  return 1
}

wayland_game_up() {
  local socket=$1
  shift
  "$@" env -u DISPLAY WAYLAND_DISPLAY="$socket" ${WAYLAND_TRACE:+WAYLAND_DEBUG=$WAYLAND_TRACE} \
    "$COILRUN" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  unset PROBE_AREA
  SETTLED_BOX=
  POLL=0.1 within 10 picture_settled || { echo "       no picture in the output${SETTLED_BOX:+: last seen at $SETTLED_BOX}"; return 1; }
  echo "       the picture lies at $PROBE_AREA (x y width height) in the compositor's output"
  eventually has_drawn_a_snake || return 1
  focus_picture
}

# The compositor has given the game its keyboard, as the protocol's trace shows. Untraced,
# nothing outside the game shows it: the keys that follow are what show it.
focus_taken() {
  [[ -n "$WAYLAND_TRACE" ]] || return 0
  grep -ao 'wl_keyboard@[0-9]*\.\(enter\|leave\)' "$WORK/game.log" | tail -1 | grep -q enter
}

# The compositor takes its keyboard from the private X server.
keys() { keys_into_x "$@"; }
hold_key() { hold_key_in_x "$@"; }

game_title() {
  grep -ao 'xdg_toplevel@[0-9]*\.set_title("[^"]*")' "$WORK/game.log" | tail -1 |
    sed 's/.*set_title("\(.*\)")$/\1/'
}
