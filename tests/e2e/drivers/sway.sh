# Sway, of the wlroots family, nested: it will not run as root, so it and the game run as
# nobody, with a runtime folder of that user's own; a window rule floats the game at its own
# size; Super+Shift+Q closes the window, sway's own binding.
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
require_tools sway swaymsg setpriv

DESKTOP_NAME=sway
SCALES="1 2"
SWAY_PID=
RUN=$WORK/sway-run
SOCKET=
IPC=
# As nobody, with only what a session would give it: sway's sockets once it has made them, and
# the sound server. It takes the place of its shell, so that a program started in the
# background with it has the shell's process id; a command that is waited for runs it in a
# subshell.
as_nobody() {
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH="$PATH" \
    HOME="$RUN" XDG_RUNTIME_DIR="$RUN" DISPLAY="$DISPLAY" \
    ${SDL_AUDIODRIVER:+SDL_AUDIODRIVER="$SDL_AUDIODRIVER"} \
    ${PULSE_SERVER:+PULSE_SERVER="$PULSE_SERVER"} \
    ${SOCKET:+WAYLAND_DISPLAY="$SOCKET"} ${IPC:+SWAYSOCK="$IPC"} \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} "$@"
}

# $1: the output's scale.
start_sway() {
  # nobody has to pass through the test's own folder to reach its runtime folder, and the
  # sound server's.
  chmod o+x "$WORK"
  [[ -d "$WORK/run/pulse" ]] && chmod o+x "$WORK/run" "$WORK/run/pulse"
  runtime_folder "$RUN"
  # nobody may not reach the checkout, in a folder only its owner enters (a clone in /root).
  [[ "$COILRUN" == "$RUN/game/coilrun" ]] || game_copied_for nobody "$RUN/game"
  cat >"$RUN/config" <<CONFIG
output X11-1 resolution 1400x1000 scale ${1:-1}
for_window [app_id="org.coilrun.coilrun"] floating enable
default_border none
bindsym Mod4+Shift+q kill
CONFIG
  chown -R nobody:nogroup "$RUN"
  SOCKET= IPC=
  launch sway as_nobody env WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 \
    sway --config "$RUN/config"
  SWAY_PID=$LAUNCHED
  came_up sway 10 sway_answers || return 1
  within 5 sway_output_window || { echo "       sway showed no output window"; return 1; }
}
# Its Wayland socket and its IPC's found in its runtime folder, and sway answering on them.
sway_answers() {
  SOCKET=$(find "$RUN" -maxdepth 1 -name 'wayland-*' -type s -printf '%f\n' | head -1)
  IPC=$(find "$RUN" -maxdepth 1 -name 'sway-ipc.*.sock' -type s | head -1)
  [[ -n "$SOCKET" && -n "$IPC" ]] && (as_nobody swaymsg -t get_version >/dev/null 2>&1)
}
# Its output window carries no name; it is the one of the output's size.
sway_output_window() {
  WID=$(xwininfo -root -children | awk '/ 1400x1000\+/ { print $1; exit }')
  [[ -n "$WID" ]]
}
stop_sway() {
  stop_game
  stop_process "$SWAY_PID" 5
  SWAY_PID=
  unset PROBE_AREA
}

desktop_up() { start_sway "$1"; }
desktop_down() { stop_sway; }
game_up() { wayland_game_up "$SOCKET" as_nobody; }
ask_to_close() { keys super+shift+q; }
