# The X11 driver: a private X server (Xvfb), the game's own window in it, keys through
# xdotool, pixels read from the window, a close asked as a window manager asks it.

start_x() {
  Xvfb -displayfd 3 -screen 0 "2000x1500x${E2E_DEPTH:-24}" -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [[ -s "$WORK/display" ]] && break
    sleep 0.05
  done
  if [[ ! -s "$WORK/display" ]]; then
    echo "e2e: the X server did not start:"
    sed 's/^/    /' "$WORK/xvfb.log"
    exit 1
  fi
  export DISPLAY=":$(cat "$WORK/display")"
  unset WAYLAND_DISPLAY
  # A sound device that plays in real time, so cues hold the game as they would for a player.
  export SDL_AUDIODRIVER=${E2E_AUDIODRIVER:-dummy}
}

start_game() {
  "$COILRUN" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  WID=$(timeout 10 xdotool search --sync --onlyvisible --name 'Coilrun' | head -1)
  if [[ -z "$WID" ]]; then
    echo "       no game window within 10 s:"
    sed 's/^/       game: /' "$WORK/game.log"
    return 1
  fi
  timeout 5 xdotool mousemove --window "$WID" 10 390 windowfocus --sync "$WID" 2>/dev/null || true
  sleep 0.15
}

# Games stopped while they played that did not end as a player's SIGTERM ends them, with status
# 0: a crash, or a sanitizer's report. Any fails the suite at its end.
UNCLEAN=()
stop_game() {
  [[ -n "$GAME_PID" ]] || return 0
  kill "$GAME_PID" 2>/dev/null || true
  local status=0
  wait "$GAME_PID" 2>/dev/null || status=$?
  # 127: the test already waited for a game that had ended.
  if ((status != 0 && status != 127)); then
    UNCLEAN+=("status $status: $(tail -c 600 "$WORK/game.log" 2>/dev/null | tr '\n' ' ')")
  fi
  GAME_PID=
}

keys() { xdotool key --delay 0 "$@"; }
hold_key() { xdotool keydown "$1" && sleep "$2" && xdotool keyup "$1"; }
close_window() { "$PROBE" "$WID" close; }

# The verbs of the shared checks (checks.sh), which every driver gives.
DESKTOP_NAME=X11
# A desktop scaled up tells its programs so through Xft.dpi.
SCALES="1 1.5"
desktop_up() { "$PROBE" 0 set-dpi "$(awk -v s="$1" 'BEGIN { print 96 * s }')"; }
desktop_down() { :; }
game_up() { start_game; }
game_title() { xdotool getwindowname "$WID"; }
ask_to_close() { close_window; }
end_game() { stop_game; }
