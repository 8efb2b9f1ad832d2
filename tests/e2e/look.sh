# What a picture of the game shows, read by the probe from wherever the driver's
# picture_source says it is: a window, or a PNG the driver has just taken.
# Sourced by the suites after harness.sh.

# A window's pixels, unless the driver says otherwise.
picture_source() { echo "$WID"; }

cells() { "$PROBE" "$(picture_source)" cells; }
white_in() { "$PROBE" "$(picture_source)" white "$@"; }
region() { "$PROBE" "$(picture_source)" region "$@"; }
text_shown() { "$PROBE" "$(picture_source)" text "$@" >/dev/null; }
save_shot() { "$PROBE" "$(picture_source)" save "$1"; }

# Rows of the board (0-19) that hold at least one segment.
segment_rows() { cells | grep -n S | cut -d: -f1 | awk '{ printf "%d ", $1 - 1 }'; }
segments_in() { tr -cd S | wc -c; }
segment_count() { cells | segments_in; }
banner_white() { white_in 150 110 450 290; }

has_drawn_a_snake() { [[ "$(segment_count)" -ge 3 ]]; }
# These two read a reading of the cells on their input.
food_near_labels() { head -2 | grep -q F; }
# The snake starts in row 5 heading right: food there is eaten within 30 ticks, as the board wraps.
food_in_the_snakes_row() { sed -n 6p | grep -q F; }
# Row and column of the food in a reading of the cells, or nothing while none is drawn.
food_in() { awk '{ column = index($0, "F") } column { print NR, column; exit }'; }
food_cell() { cells | food_in; }

# Where the game's picture lies in a compositor's output window, sought in the whole window:
# within the box found before, the probe would answer in that box's coordinates. Sets
# PROBE_AREA, for every later probe to look only there, and AREA_X, AREA_Y, AREA_W and AREA_H.
find_picture() {
  local found
  found=$(PROBE_AREA= "$PROBE" "$(picture_source)" picture 2>/dev/null) || return 1
  PROBE_AREA=$(picture_box_of "$found")
  export PROBE_AREA
  area
}
# Where the picture lies, given the box of its background the probe found; a driver whose
# desktop draws over the picture's edge says otherwise.
picture_box_of() { echo "$1"; }
area() { read -r AREA_X AREA_Y AREA_W AREA_H <<<"$PROBE_AREA"; }
picture_is() { find_picture && [[ "$AREA_W $AREA_H" == "$1 $2" ]]; }
# A click inside the picture, near its far corner and clear of any title bar, gives it the
# keyboard.
focus_picture() {
  area
  PROBE_AREA= xdotool mousemove --window "$WID" $((AREA_X + AREA_W - 5)) $((AREA_Y + AREA_H - 5)) click 1
  sleep 0.1
}

region_is() { [[ "$(region "$1" "$2" "$3" "$4")" == "$5" ]]; }

game_over_banner_up() { [[ "$(banner_white)" -gt 800 ]]; }
