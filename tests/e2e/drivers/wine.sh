# Windows under Wine: the exe in a prefix of the suite's own, in the private X server, its
# window in the frame Wine draws; the desktop's scale is its DPI, read when Wine's server
# starts; Alt+F4 closes the window, as on Windows.
# Usage: source drivers/wine.sh WINE_RUN TELL.EXE [PAINT_TEXT.EXE], the exe being $COILRUN.
WINE_RUN=$1
TELL=$2
PAINT_TEXT=${3:-}
export COILRUN_WINE_ROOT=$WORK/wine COILRUN_WINE_AUDIO=pulse
mkdir -p "$COILRUN_WINE_ROOT"
wine_run() { "$WINE_RUN" "$@"; }
# A program that is to end by itself, within a limit: the first one makes the prefix.
wine_run_to_its_end() { timeout 60 "$WINE_RUN" "$@"; }
start_and_end_without_a_display() { DISPLAY= wine_run_to_its_end "$COILRUN"; }
set_desktop_dpi() {
  wine_run_to_its_end reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  # Read when the server starts.
  WINEPREFIX=$COILRUN_WINE_ROOT/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
}

# Starts the game and finds its picture inside the frame Wine draws round it.
start_windows_game() {
  wine_run "$COILRUN" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  SHOWN_AT=
  unset PROBE_AREA
  WID=$(timeout 20 xdotool search --sync --onlyvisible --name 'Coilrun' | head -1)
  if [[ -z "$WID" ]]; then
    echo "       no game window within 20 s:"
    sed 's/^/       game: /' "$WORK/game.log"
    return 1
  fi
  SHOWN_AT=$EPOCHREALTIME
  within 10 find_picture || { echo "       no picture in the window"; return 1; }
  focus_picture
}
# Wine ends a program on SIGTERM at once, with 143: the game is closed as Windows would close
# it, and anything but 0 is noted as a game that did not end cleanly.
stop_game() {
  [[ -n "$GAME_PID" ]] || return 0
  wine_run_to_its_end "$TELL" close >/dev/null 2>&1 || true
  if await_end 5 "$EPOCHREALTIME" >/dev/null; then
    note_unclean_end "$ENDED_STATUS"
  else
    stop_process "$GAME_PID" 2 KILL
    note_unclean_end "still running 5 s after it was closed"
  fi
  GAME_PID=
}

# The probe paints texts as Linux does; GDI's are compared with GDI's own painting of them,
# made in the same prefix at the picture's size.   text_shown X Y POINTS TEXT X1 Y1 X2 Y2
text_shown() {
  area
  local painted=$WORK/text.ppm
  rm -f "$painted"
  wine_run_to_its_end "$PAINT_TEXT" "$AREA_W" "$AREA_H" "$1" "$2" "$3" "$4" "Z:${painted//\//\\}" \
    >/dev/null 2>&1 || { echo "       the text could not be painted for comparison"; return 1; }
  pictures_alike "$(picture_source)" "$painted" "${@:5}"
}

# Wine's sound driver feeds the sound server from a thread of its own at no priority, where
# Windows' audio engine runs at a real-time one: beside a busy core it once left a 6 ms hole in a
# tone the game had handed over whole, 500 ms ahead in the device's buffer.
PIECES_MAY_BE_THE_DESKTOPS="under Wine, whose sound driver runs at no priority"

# Wine's windows are X windows of the private X server.
keys() { keys_into_x "$@"; }
hold_key() { hold_key_in_x "$@"; }
game_title() { xdotool getwindowname "$WID"; }

DESKTOP_NAME="Windows under Wine"
SCALES="1 1.5"
desktop_up() { set_desktop_dpi "$(awk -v s="$1" 'BEGIN { print 96 * s }')"; }
desktop_down() { :; }
game_up() { start_windows_game; }
ask_to_close() { keys alt+F4; }
end_game() { stop_game; }
