#!/usr/bin/env bash
# What only GNOME's and KDE's own compositors have, each nested in a private X server whose
# window shows their output: mutter leaves title bars to the window, so libdecor draws them;
# kwin offers fractional scales, at which the game draws at the true pixel size, and changes
# them while the game plays. What every desktop has is checked by shared.sh through
# drivers/mutter.sh and drivers/kwin.sh, at 1.5 and 1 on kwin.
source "$(dirname "$0")/../lib/desktop_suite.sh" "$@"
source "$(dirname "$0")/../drivers/wayland.sh"
export SDL_AUDIODRIVER=none
require_tools mutter kwin_wayland kscreen-doctor dbus-run-session python3

start_x

source "$(dirname "$0")/../drivers/session.sh"
tear_down_with stop_compositor

# libdecor's title bar above the picture: the window's title and buttons, light on a dark band.
has_a_title_bar() {
  area
  local light
  light=$(PROBE_AREA= probe "$WID" light "$AREA_X" $((AREA_Y - 30)) $((AREA_X + AREA_W)) "$AREA_Y")
  echo "       $light light pixels in the band above the picture"
  [[ "$light" -gt 40 ]]
}

on_mutter() {
  start_mutter || return 1
  wayland_game_up coilrun-mutter || return 1
  area
  ((AREA_W >= 596 && AREA_W <= 600 && AREA_H >= 396 && AREA_H <= 400)) ||
    { echo "       not 600 x 400"; return 1; }
  PROBE_AREA=$(behind_mutters_focus_ring "$PROBE_AREA")
  has_a_title_bar
}
check "on GNOME's mutter the picture shows under libdecor's title bar" on_mutter
stop_compositor

# The labels are the game's own painting at the picture's size, and every segment is sharp;
# prints how many segments and blended pixels.
labels_match() {
  local sharp
  restart_shows_fresh_labels || return 1
  sharp=$(sharpness) || { echo "       $sharp"; return 1; }
  echo "       $sharp"
}

# $1: the scale; $2 and $3: the picture's size in pixels at it; $4 and $5: the output's size in
# logical pixels.
on_kwin_at() {
  local scale=$1 width=$2 height=$3 output_width=$4 output_height=$5
  start_kwin "$scale" "$output_width" "$output_height" || return 1
  wayland_game_up coilrun-kwin || return 1
  area
  [[ "$AREA_W $AREA_H" == "$width $height" ]] ||
    { echo "       not drawn at $width x $height pixels but at $AREA_W x $AREA_H"; return 1; }
  retry "on kwin at ${scale}x the picture is the game's own painting at $width x $height, sharp" \
    3 "$RACE_MAPPED" labels_match
}
# At 1.25 the output is only a little larger than the window. kwin gives its outputs' scales
# rounded up to whole ones (2 here), which must not make the output seem smaller than it is
# and shrink the window.
for scale in "1.25 750 500 800 560" "1.75 1050 700 1000 700"; do
  # shellcheck disable=SC2086
  check "on KDE's kwin at a scale of ${scale%% *} the game draws at the true pixel size" \
    on_kwin_at $scale
  [[ "$scale" == 1.75* ]] || stop_compositor
done

# The scale changed in the settings while the game plays, as KDE's own display settings do it.
set_kwin_scale() {
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=coilrun-kwin \
    timeout 10 kscreen-doctor "output.$(kwin_output).scale.$1" >"$WORK/kscreen.log" 2>&1
}
kwin_output() {
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=coilrun-kwin timeout 10 kscreen-doctor -o 2>/dev/null |
    sed 's/\x1b\[[0-9;]*m//g' | awk '/^Output:/ { print $3; exit }'
}
# $1: the scale; $2 and $3: the picture's size in pixels at it.
follows_kwin_scale() {
  local width=$2 height=$3
  set_kwin_scale "$1" || { tail -3 "$WORK/kscreen.log"; return 1; }
  within 5 picture_is "$width" "$height" || { echo "       the picture lies at $PROBE_AREA"; return 1; }
  echo "       at $1: $width x $height pixels"
  labels_match
}
if [[ -n "$GAME_PID" ]]; then
  retry "on kwin, the scale set from 1.75 to 1.25 while the game plays is followed: the game's own painting at 750 x 500, sharp" 2 \
    "$RACE_RESCALED" follows_kwin_scale 1.25 750 500
  retry "and on to 1: the game's own painting at 600 x 400 again" 2 "$RACE_RESCALED" \
    follows_kwin_scale 1 600 400
  retry "and back to 1.5: the game's own painting at 900 x 600" 2 "$RACE_RESCALED" \
    follows_kwin_scale 1.5 900 600
else
  fail "on kwin, a scale set while the game plays is followed" "the game at 1.75 did not start"
fi
stop_compositor

finish
