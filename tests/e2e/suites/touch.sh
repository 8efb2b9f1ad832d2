#!/usr/bin/env bash
# The page played by touch, on a phone's screen: a swipe turns the snake while the finger still
# moves, one held finger turns it twice, a tap on the sound label switches it, a tap restarts a
# game that has ended and does nothing in play; the board fills the screen sharp in both
# orientations, and the browser neither scrolls nor zooms under the fingers. Keys set a game
# up where a check needs one, as on a tablet with a keyboard.
# Usage: touch.sh DRIVER COILRUN.HTML PROBE
DRIVER=$1
here=$(dirname "$0")
source "$here/../lib/harness.sh" "$2" "$3"
source "$here/../lib/look.sh"
source "$here/../lib/moves.sh"
source "$here/../drivers/base.sh"
source "$here/../drivers/$DRIVER.sh"
tear_down_with end_game
tear_down_with desktop_down
((NEEDS_X == 0)) || start_x

# A box of the board, in its units, as the picture's pixels that the probe's counts take: the
# phone's picture is far larger than the board's 600 x 400.   board_box X1 Y1 X2 Y2
board_box() {
  awk -v w="$AREA_W" -v h="$AREA_H" -v x1="$1" -v y1="$2" -v x2="$3" -v y2="$4" 'BEGIN {
    cell = int(w / 30 < h / 20 ? w / 30 : h / 20); s = cell / 20
    ox = int((w - 600 * s) / 2); oy = int((h - 400 * s) / 2)
    printf "%d %d %d %d\n", ox + x1 * s, oy + y1 * s, ox + x2 * s, oy + y2 * s }'
}
# shellcheck disable=SC2046
banner_white() { white_in $(board_box 150 110 450 290); }
# shellcheck disable=SC2046
sound_label_pixels() { region $(board_box 440 5 600 35); }

# Where a point of the board, in its units, lies on the page, in CSS pixels: "X Y".
page_point() {
  run_script "var c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    var cell = Math.max(1, Math.floor(Math.min(c.width / 30, c.height / 20))), s = cell / 20;
    var k = r.width / c.width;
    var x = r.left + (Math.floor((c.width - 600 * s) / 2) + $1 * s) * k;
    var y = r.top + (Math.floor((c.height - 400 * s) / 2) + $2 * s) * k;
    return Math.round(x) + ' ' + Math.round(y)"
}
# One board cell in CSS pixels.
cell_css() {
  run_script "var c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return Math.max(1, Math.floor(Math.min(c.width / 30, c.height / 20))) * r.width / c.width"
}
# A finger put down at a point of the board and moved by CSS pixels, leg by leg, in steps of a
# few pixels as a finger's moves come.   stroke UX UY DX DY [DX DY...]
FINGER_X=0 FINGER_Y=0
finger_down_on() {
  read -r FINGER_X FINGER_Y < <(page_point "$1" "$2")
  finger_down "$FINGER_X" "$FINGER_Y"
}
finger_by() {
  local dx=$1 dy=$2 step
  for step in 1 2 3; do
    finger_to $((FINGER_X + dx * step / 3)) $((FINGER_Y + dy * step / 3))
  done
  FINGER_X=$((FINGER_X + dx)) FINGER_Y=$((FINGER_Y + dy))
}
tap_on() {
  local x y
  read -r x y < <(page_point "$1" "$2")
  swipe "$x" "$y"
}
# A stroke's leg: two cells, more than the one it takes.
leg() { awk -v c="$(cell_css)" 'BEGIN { l = int(2 * c + 0.5); print (l > 30 ? 30 : l) }'; }

left_end_column() {
  cells | awk '{ for (i = 1; i <= length($0); i++) if (substr($0, i, 1) == "S") held[i - 1] = 1 }
               END { for (c in held) if (!(((c + 29) % 30) in held)) { print c; exit } }'
}
head_at_least() {
  local column
  column=$(cells | head_column)
  [[ -n "$column" ]] && ((column >= $1))
}
# The head in row 5 at least $2 columns on from column $1, round the row; kept in HEAD_NOW.
head_on_by() {
  HEAD_NOW=$(cells | head_column)
  [[ -n "$HEAD_NOW" ]] && (((HEAD_NOW - $1 + 30) % 30 >= $2))
}
left_end_left() { [[ "$(left_end_column)" != "$1" ]]; }
in_one_row_off_5() {
  local rows
  rows=$(segment_rows)
  [[ "$rows" =~ ^[0-9]+\ $ && "$rows" != "5 " ]]
}

# How long from a finger's move to the page's next picture, the one that shows the turn: the
# page's own clock, from the move's event to the paint after it.
time_the_turn() {
  run_script "var c = document.getElementById('canvas');
    window.movedAt = 0; window.turnShownAfter = -1;
    if (!window.turnTimed) {
      window.turnTimed = true;
      c.addEventListener('pointermove', function () { if (!window.movedAt) window.movedAt = performance.now(); });
      var put = Toolkit.put;
      Toolkit.put = function () {
        if (window.movedAt && window.turnShownAfter < 0) window.turnShownAfter = performance.now() - window.movedAt;
        return put.apply(this, arguments);
      };
    }
    return 1" >/dev/null
}
TURN_TIMES=()
swipe_turns_before_the_lift() {
  start_a_new_game || return 1
  local leg shown
  leg=$(leg)
  time_the_turn
  finger_down_on 300 300
  finger_by 0 "$leg"
  within 2 off_row_5 || { finger_up; echo "       the snake stayed in row 5"; return 1; }
  shown=$(run_script "return Math.round(window.turnShownAfter)")
  TURN_TIMES+=("$shown")
  echo "       the turn painted ${shown} ms after the finger's move, the finger still down"
  local status=0
  heading_down || status=1
  finger_up
  return $status
}

held_finger_turns_twice() {
  start_a_new_game || return 1
  local leg before after rows
  leg=$(leg)
  finger_down_on 300 300
  finger_by 0 "$leg"
  within 0.25 off_row_5 || { finger_up; echo "       the first leg turned nothing"; return 1; }
  finger_by "-$leg" 0
  within 0.5 in_one_row_off_5
  finger_up
  rows=$(segment_rows)
  before=$(left_end_column)
  within 0.3 left_end_left "$before"
  after=$(left_end_column)
  echo "       rows $rows; its left end from column $before to $after"
  [[ "$rows" =~ ^[0-9]+\ $ && "$rows" != "5 " && -n "$before" && -n "$after" ]] &&
    awk -v a="$before" -v b="$after" 'BEGIN { d = (a - b + 30) % 30; exit !(d >= 1 && d <= 10) }'
}

sound_label_is() { [[ "$(sound_label_pixels)" == "$1" ]]; }
new_game_shown() { [[ "$(banner_white)" == 0 && "$(segment_count)" -ge 3 ]]; }

# Tapped a little below its text, within a finger's reach of it.
tap_switches_the_sound() {
  local on
  restart_clear_of_labels || return 1
  on=$(sound_label_pixels)
  tap_on 530 38
  eventually text_shown 530 20 12 "(S)Sound: OFF" 440 5 600 35 || return 1
  tap_on 530 20
  eventually sound_label_is "$on"
}

# A finger's reach, 44 CSS pixels, is more of the board on a phone than on a desktop: a tap 28
# units below the sound label's middle switches it there, where it would not at a ratio of 1,
# and one 40 units below does not.
taps_reach_a_fingers_side() {
  local on
  restart_clear_of_labels || return 1
  on=$(sound_label_pixels)
  tap_on 530 60
  # Apart by more than a double tap's time, which a browser may take the two for.
  sleep 0.6
  sound_label_is "$on" || { echo "       a tap 40 units below switched it"; return 1; }
  tap_on 530 48
  eventually text_shown 530 20 12 "(S)Sound: OFF" 440 5 600 35 ||
    { echo "       a tap 28 units below did not switch it"; return 1; }
  tap_on 530 20
  eventually sound_label_is "$on"
}

# A finger drawn not quite a cell's width on the screen turns nothing.
almost_a_cell_turns_nothing() {
  start_a_new_game || return 1
  local short
  short=$(awk -v c="$(cell_css)" 'BEGIN { printf "%d", c * 0.8 }')
  finger_down_on 300 300
  finger_by 0 "$short"
  finger_up
  steps_seen 2 || return 1
  echo "       drawn $short CSS pixels down, a cell being $(cell_css)"
  [[ "$(segment_rows)" == "5 " ]] || return 1
  taken_after_it stroke_down
}
# A finger drawn two cells down: the snake turns down.
stroke_down() {
  finger_down_on 300 300
  finger_by 0 "$(leg)"
  finger_up
}

quick_stroke_ends_and_a_tap_restarts() {
  start_a_new_game || return 1
  local leg
  leg=$(leg)
  local x y
  read -r x y < <(page_point 300 300)
  swipe "$x" "$y" "$x" $((y - leg)) $((x - leg)) $((y - leg))
  within 2 game_over_banner_up || {
    echo "       no game over: the two legs missed their tick"
    cells | sed 's/^/       /'
    return 2
  }
  local shown
  # shellcheck disable=SC2046
  shown=$(region $(board_box 150 110 450 290))
  sleep 0.3
  # shellcheck disable=SC2046
  [[ "$(region $(board_box 150 110 450 290))" == "$shown" ]] || { echo "       the banner did not stay"; return 1; }
  tap_on 300 360
  eventually new_game_shown || { echo "       the tap started no new game"; return 1; }
}

# Looked at in a game that has moved on from its start, where a restart would show: the head
# further along its row than a new game puts it, the food where it was.
tap_in_play_changes_nothing() {
  local on food head
  restart_clear_of_labels || return 1
  on=$(sound_label_pixels)
  within 3 head_at_least 12 || return 1
  food=$(food_cell)
  head=$(cells | head_column)
  tap_on 300 300
  tap_on 300 100
  within 0.4 head_on_by "$head" 3
  local food_after head_after=$HEAD_NOW
  food_after=$(food_cell)
  echo "       the food at $food, then $food_after; the head in column $head, then $head_after"
  [[ "$(segment_rows)" == "5 " && "$(banner_white)" == 0 && "$(sound_label_pixels)" == "$on" ]] &&
    [[ -n "$food" && "$food_after" == "$food" && -n "$head" && -n "$head_after" ]] &&
    awk -v a="$head" -v b="$head_after" 'BEGIN { d = (b - a + 30) % 30; exit !(d >= 3 && d <= 15) }' ||
    return 1
  taken_after_it stroke_down
}

# What the page's Web Audio is: "none" before anything woke it, then as the browser says.
sound_state() { run_script "return Toolkit.audio ? Toolkit.audio.state : 'none'"; }
sound_state_is() { [[ "$(sound_state)" == "$1" ]]; }
# Before any key, a phone's first tap wakes the sound, which the browser lets run only after a
# player's gesture.
a_tap_wakes_the_sound() {
  local before
  before=$(sound_state)
  tap_on 300 300
  eventually sound_state_is running
  local status=$?
  echo "       the sound before the first tap: $before; after it: $(sound_state)"
  ((status == 0)) && [[ "$before" != running ]]
}

# The canvas's top and bottom from the screen's edges, kept in CANVAS_EDGES, are "$1".
canvas_edges_are() {
  CANVAS_EDGES=$(run_script "var r = document.getElementById('canvas').getBoundingClientRect();
      return Math.round(r.top) + ' ' + Math.round(innerHeight - r.bottom)")
  [[ "$CANVAS_EDGES" == "$1" ]]
}
# With a notch's safe area above and a home bar's below, the canvas keeps out of both.
keeps_to_the_safe_area() {
  safe_area 47 34 || return 1
  local box
  within 2 canvas_edges_are "47 34"
  box=$CANVAS_EDGES
  safe_area 0 0 || true
  echo "       the canvas's top and bottom from the screen's edges: $box"
  [[ "$box" == "47 34" ]]
}

# The canvas's backing store is the device pixels the page covers, and every pixel around the
# snake is its fill, its outline or the background.
board_fills_sharp() { restart_clear_of_labels && canvas_is "$1" "$2"; }

# Fingers lifted from the page, or taken from it by the browser, since the page was first asked.
finger_ends() {
  run_script "if (window.fingerEnds === undefined) {
      window.fingerEnds = 0;
      var ended = function () { window.fingerEnds++; };
      document.addEventListener('pointerup', ended, true);
      document.addEventListener('pointercancel', ended, true);
    }
    return window.fingerEnds"
}
finger_ends_past() { (($(finger_ends) >= $1 + $2)); }
# The two taps after the gestures reach the page after them: once both have, whatever the
# browser makes of the gestures is made.
neither_scrolled_nor_zoomed() {
  local x y state ends
  read -r x y < <(page_point 300 200)
  ends=$(finger_ends)
  swipe "$x" "$y" "$x" $((y - 80)) "$x" $((y - 160)) "$x" $((y - 240))
  pinch "$x" "$y" || return 1
  swipe "$x" "$y"
  swipe "$x" "$y"
  within 2 finger_ends_past "$ends" 2 || { echo "       the taps after the gestures did not reach the page"; return 1; }
  state=$(run_script "return (window.visualViewport ? visualViewport.scale : 1) + ' ' + scrollX + ' ' + scrollY")
  echo "       zoom, scroll: $state"
  [[ "$state" == "1 0 0" ]]
}

DESKTOP="$DESKTOP_NAME, a phone of 390 x 844"
desktop_up 1 || { echo "FAIL - the browser did not start"; exit 1; }
phone 390 844 || { fail "the page showed on a phone" "no picture"; finish; }
DESKTOP="$DESKTOP_NAME, a phone of $(viewport | sed 's/ / x /')"
if [[ -n "${TAP_WAKING_UNTRIED:-}" ]]; then
  not_run "before any key, the first tap wakes the sound" "$TAP_WAKING_UNTRIED"
else
  check "before any key, the first tap wakes the sound" a_tap_wakes_the_sound
fi
retry "the board fills the screen across, whole pixels a cell, sharp" 3 "$RACE_LAID_OUT" \
  board_fills_sharp $PHONE_CANVAS
# Upright, the board is shown across with a black surround above and below it, so that a player
# sees where the snake leaves the board and comes back; the board's own pixels start at its edge.
surround_apart_upright() {
  find_picture || return 1
  local left top right bottom shot
  read -r left top right bottom < <(board_box 0 0 600 400)
  ((top >= 8)) || { echo "       no room above the board: it lies from row $top"; return 1; }
  shot=$(picture_source)
  local above below first last width=$((right - left))
  above=$(probe "$shot" other 000000 "$left" $((top - 8)) "$right" "$top")
  below=$(probe "$shot" other 000000 "$left" "$bottom" "$right" $((bottom + 8)))
  first=$(probe "$shot" other 000000 "$left" "$top" "$right" $((top + 1)))
  last=$(probe "$shot" other 000000 "$left" $((bottom - 1)) "$right" "$bottom")
  echo "       the board from ($left, $top) to ($right, $bottom); not black just above it: $above, just below: $below; not black on its first and last rows: $first, $last of $width each"
  ((above == 0 && below == 0 && first == width && last == width))
}
retry "upright, the board shows its edges against a black surround" 3 "$RACE_LAID_OUT" \
  surround_apart_upright
retry "a swipe down turns the snake before the finger lifts" 3 "$RACE_FINGER" swipe_turns_before_the_lift
retry "one held finger turns the snake twice" 3 "$RACE_FINGER" held_finger_turns_twice
retry "a tap on the sound label switches it, and a second tap switches it back" 3 "$RACE_FINGER" \
  tap_switches_the_sound
retry "a tap 28 units below the sound label switches it, one 40 units below does not" 3 \
  "$RACE_FINGER" taps_reach_a_fingers_side
retry "a finger drawn not quite a cell turns nothing" 3 "$RACE_FINGER" almost_a_cell_turns_nothing
# The stroke's two legs come some 30 ms apart, and a tick between them makes them two turns
# apart: one try in three is no game over. Six tries miss all six about once in 700 runs.
check "a quick stroke up then left ends the game, and a tap then starts a new one" \
  until_brought_about 6 "$RACE_QUICK_STROKE" quick_stroke_ends_and_a_tap_restarts
retry "a tap in play changes nothing" 3 "$RACE_FINGER" tap_in_play_changes_nothing
# Tried: a finger held a second on the board made none of the three engines ask for a context
# menu, so a page that let one through would pass as well as this one.
not_run "a finger held on the board brings up no menu or callout" \
  "no engine here asks for a context menu for a held finger"
if safe_area 0 0 >/dev/null; then
  check "with a notch above and a home bar below, the canvas keeps to the safe area" \
    keeps_to_the_safe_area
else
  not_run "with a notch above and a home bar below, the canvas keeps to the safe area" \
    "the engine's driver cannot give the page safe areas"
fi
if [[ -n "${SCROLL_AND_ZOOM_UNTRIED:-}" ]]; then
  not_run "after a drag, a pinch and a double tap, the page is neither scrolled nor zoomed" \
    "$SCROLL_AND_ZOOM_UNTRIED"
else
  check "after a drag, a pinch and a double tap, the page is neither scrolled nor zoomed" \
    neither_scrolled_nor_zoomed
fi
DESKTOP="$DESKTOP_NAME, the phone turned to 844 x 390"
if turn_phone 844 390 && find_picture; then
  retry "turned, the board fills the screen's height, sharp" 3 "$RACE_LAID_OUT" \
    board_fills_sharp $PHONE_CANVAS
  retry "turned, a swipe down turns the snake" 3 "$RACE_FINGER" swipe_turns_before_the_lift
else
  fail "turned, the page follows the turn" "the page showed no picture for the turned screen"
fi
((${#TURN_TIMES[@]})) && echo "       from a finger's move to the picture of its turn: ${TURN_TIMES[*]} ms"
end_game
desktop_down
finish
