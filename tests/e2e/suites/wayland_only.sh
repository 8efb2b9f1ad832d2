#!/usr/bin/env bash
# What only Wayland has, on weston with its X11 backend inside Xvfb, whose output is an X
# window the probe reads; its kiosk shell gives the game's window the whole output, 600 x 400.
# What every desktop has is checked by shared.sh through drivers/weston.sh.
source "$(dirname "$0")/../lib/desktop_suite.sh" "$@"
export SDL_AUDIODRIVER=none

source "$(dirname "$0")/../drivers/weston.sh"
tear_down_with stop_weston
SOCKET=coilrun-weston

# $1: the output's scale; $2: the backend ("x11" has a keyboard seat, "headless" has none);
# what follows is passed to weston. The kiosk shell gives the window the whole output.
start_kiosk() {
  start_weston "$1" kiosk "${2:-x11}" --width=600 --height=400 "${@:3}" || exit 1
}

start_wayland_game() {
  env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" "$@" "$COILRUN" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  eventually has_drawn_a_snake || return 1
  # Focus for the keys, and the pointer off the labels.
  local size
  size=$(xdotool getwindowgeometry "$WID" | awk '/Geometry/ { print $2 }')
  xdotool mousemove --window "$WID" $((${size%x*} - 2)) $((${size#*x} - 2)) click 1
}

coilrun_lines() { grep -c '^coilrun:' "$WORK/game.log" || true; }

start_x
start_kiosk 1
start_wayland_game
measure_baselines start_wayland_game
check "on Wayland SIGTERM ends the game with status 0" ends_on_sigterm

start_wayland_game
restart_clear_of_labels || true
check "on Wayland a held S repeats and flips the sound label over and over" \
  label_flips_while_s_is_held

check "with the compositor stopped, SIGTERM still ends the game with 0, a moment after its grace" \
  ends_on_sigterm_with_the_desktop_stopped 1.5

# Both set, as GNOME, KDE and sway sessions set them: the game is a Wayland client, drawn
# sharp at 2x by itself, and has no window on the compositor's X server.
wayland_first_when_both_are_set() {
  start_kiosk 2 x11 --xwayland
  local xdisplay
  xdisplay=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log")
  [[ -n "$xdisplay" ]] || { echo "       weston started no X server"; return 1; }
  env DISPLAY="$xdisplay" WAYLAND_DISPLAY="$SOCKET" "$COILRUN" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  eventually has_drawn_a_snake || return 1
  if DISPLAY="$xdisplay" timeout 2 xdotool search --name Coilrun >/dev/null 2>&1; then
    echo "       the game opened a window on $xdisplay"
    return 1
  fi
  sharpness >/dev/null
}
check "with DISPLAY and WAYLAND_DISPLAY both set the game is a Wayland client, sharp at 2x" \
  wayland_first_when_both_are_set
stop_game

known_by_its_application_id() {
  start_wayland_game WAYLAND_DEBUG=client
  stop_process "$GAME_PID" 5
  GAME_PID=
  grep -q 'set_app_id("org.coilrun.coilrun")' "$WORK/game.log" &&
    ! grep -q '^coilrun: window decorations' "$WORK/game.log"
}
check "the desktop knows the window by its application id, and the trace asked for stays whole" \
  known_by_its_application_id

compositor_goes_away() {
  start_wayland_game
  local asked=$EPOCHREALTIME
  stop_weston
  await_end 2 "$asked" || return 1
  grep '^coilrun:' "$WORK/game.log" | sed 's/^/       /'
  [[ $ENDED_STATUS == 1 && "$(coilrun_lines)" == 1 ]] && grep -q '^coilrun: lost the display' "$WORK/game.log"
}
start_kiosk 1
check "the compositor going away ends the game with 1 and one line" compositor_goes_away

# libdecor without a plugin to draw title bars: the game plays, and what libdecor says of it
# comes as one line of the game's, nothing else on stderr.
without_decoration_plugins() {
  mkdir -p "$WORK/no-plugins"
  start_kiosk 1
  start_wayland_game LIBDECOR_PLUGIN_DIR="$WORK/no-plugins" || return 1
  retry "without libdecor's plugins Down turns the snake down" 3 "$RACE_PRESS" turns_down
  sed 's/^/       /' "$WORK/game.log"
  [[ "$(wc -l <"$WORK/game.log")" == "$(coilrun_lines)" && "$(coilrun_lines)" -le 1 ]]
}
check "without libdecor's plugins the game plays, and stderr holds only its own lines" \
  without_decoration_plugins
stop_game

# The frames the game has given the compositor, as its protocol's trace shows them.
frames_given() { grep -c 'wl_surface@[0-9]*\.commit()' "$WORK/game.log" || true; }
frames_given_past() { (($(frames_given) > $1)); }
plays_without_a_seat() {
  start_kiosk 1 headless
  env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" WAYLAND_DEBUG=client "$COILRUN" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  # It plays: ten frames given to the compositor, one a step.
  within 5 frames_given_past 10 || { echo "       $(frames_given) frames given in 5 s"; return 1; }
  kill -0 "$GAME_PID" || return 1
  ends_on_sigterm || return 1
  grep -v '^\[' "$WORK/game.log" | sed 's/^/       /'
  [[ "$(coilrun_lines)" == 0 ]]
}
check "on a compositor without a keyboard seat the game plays by itself, silently" \
  plays_without_a_seat

finish
