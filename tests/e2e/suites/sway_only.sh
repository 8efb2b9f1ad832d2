#!/usr/bin/env bash
# What only sway has, of the wlroots family of compositors, nested in a private X server whose
# window shows its output (what every desktop has is checked by shared.sh through
# drivers/sway.sh). Sway will not run as root, so it and the game run as nobody, with a
# runtime folder of that user's own; a window rule floats the game at its own size. A scale
# changed with swaymsg while the game plays is followed: the game paints at the new size.
source "$(dirname "$0")/../lib/desktop_suite.sh" "$@"
export SDL_AUDIODRIVER=none
# With the sanitizer's unwinding that libdecor's leaks need, from the Wayland drivers' part.
source "$(dirname "$0")/../drivers/sway.sh"
tear_down_with stop_sway

# Untraced: a check below asks that the game write nothing but its own lines.
start_sway_game() { WAYLAND_TRACE= game_up; }

# A floating window keeps its place in the output's logical pixels, which at a larger scale
# may be off the output: it is centred again.
set_scale() {
  (as_nobody swaymsg output X11-1 scale "$1" >/dev/null) &&
    (as_nobody swaymsg '[app_id="org.coilrun.coilrun"]' move position center >/dev/null)
}

start_x
desktop_up 1 || { echo "FAIL - sway did not start"; exit 1; }
start_sway_game || { echo "FAIL - the game did not show on sway"; exit 1; }
measure_baselines start_sway_game


# Drawn anew at this size and centred on the 1400 x 1000 output: sway may show a frame or two
# of the new size at the old place before the move.
picture_centred() { picture_is "$1" "$2" && ((AREA_X == (1400 - $1) / 2 && AREA_Y == (1000 - $2) / 2)); }
follows_scale() {
  local scale=$1 width=$2 height=$3 sharp
  set_scale "$scale"
  within 3 picture_centred "$width" "$height" || {
    echo "       not $width x $height pixels centred at scale $scale: $PROBE_AREA"
    return 1
  }
  restart_shows_fresh_labels || return 1
  sharp=$(sharpness) || { echo "       $sharp"; return 1; }
  echo "       at scale $scale: $AREA_W x $AREA_H pixels, $sharp"
}
retry "scale 2 set while it plays: drawn at 1200 x 800 by the game itself, sharp" 3 \
  "$RACE_RESCALED" follows_scale 2 1200 800
retry "and back to 1: drawn at 600 x 400 again" 3 "$RACE_RESCALED" follows_scale 1 600 400
# Tiled, the window takes the whole output, 1400 x 1000: cells of 46 pixels, the board of
# 1380 x 920 centred in a black surround, every pixel of every segment still its fill or its
# outline.
not_black_around_the_board() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5
  echo $(($(PROBE_AREA= probe "$shot" other 000000 0 0 1400 "$y") +
    $(PROBE_AREA= probe "$shot" other 000000 0 $((y + h)) 1400 1000) +
    $(PROBE_AREA= probe "$shot" other 000000 0 "$y" "$x" $((y + h))) +
    $(PROBE_AREA= probe "$shot" other 000000 $((x + w)) "$y" 1400 $((y + h)))))
}
sharp_when_tiled() {
  (as_nobody swaymsg '[app_id="org.coilrun.coilrun"]' floating disable >/dev/null) || return 1
  within 3 picture_is 1380 920 || { echo "       the board is not 1380 x 920 pixels: $AREA_W x $AREA_H"; return 1; }
  restart_clear_of_labels || return 1
  local sharp around
  sharp=$(sharpness) || { echo "       $sharp"; return 1; }
  around=$(not_black_around_the_board "$(picture_source)" "$AREA_X" "$AREA_Y" "$AREA_W" "$AREA_H")
  echo "       tiled: the board $AREA_W x $AREA_H pixels at ($AREA_X, $AREA_Y), $sharp; not black around it: $around"
  ((around == 0))
}
retry "tiled over the whole output, its cells are sharp, the board in a black surround" 3 "sway tiling the window at its own pace" \
  sharp_when_tiled
check "on sway SIGTERM ends the game with status 0" ends_on_sigterm
# Without a sound device (none here) the game says so in a line of its own at its first cue.
only_its_own_lines() {
  sed 's/^/       game: /' "$WORK/game.log"
  ! grep -qv '^coilrun: ' "$WORK/game.log"
}
check "nothing but the game's own lines on stderr" only_its_own_lines
stop_sway

finish
