# The X11 driver: the game's own window in the private X server, keys through xdotool, pixels
# read from the window, a close asked as a window manager asks it.
require_tools xdotool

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
  eventually has_drawn_a_snake || { echo "       no snake drawn in the window"; return 1; }
}

keys() { keys_into_x "$@"; }
hold_key() { hold_key_in_x "$@"; }
close_window() { probe "$WID" close; }
pause_desktop() { kill -STOP "$XVFB_PID"; }
resume_desktop() { kill -CONT "$XVFB_PID"; }

DESKTOP_NAME=X11
# A desktop scaled up tells its programs so through Xft.dpi.
SCALES="1 1.5"
desktop_up() { probe 0 set-dpi "$(awk -v s="$1" 'BEGIN { print 96 * s }')"; }
game_up() { start_game; }
game_title() { xdotool getwindowname "$WID"; }
ask_to_close() { close_window; }
