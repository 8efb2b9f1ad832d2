# What a picture of the game shows, read by the probe from wherever the driver's
# picture_source says it is: a window, or a PNG the driver has just taken.
# Sourced by the suites after harness.sh.

# The game's own geometry, as the probe reads it off the game: its board, its title, and where
# each label's text is centred with its size, "X Y POINTS"; and the boxes the checks look at
# each label in, in board coordinates.
read -r GAME_WIDTH GAME_HEIGHT GAME_COLUMNS GAME_ROWS < <(SDL_AUDIODRIVER=none "$PROBE" game size)
GAME_TITLE=$(SDL_AUDIODRIVER=none "$PROBE" game title)
SCORE_LABEL=$(SDL_AUDIODRIVER=none "$PROBE" game label score)
SOUND_LABEL=$(SDL_AUDIODRIVER=none "$PROBE" game label sound)
SCORE_BOX="0 5 110 35"
SOUND_BOX="440 5 600 35"

cells() { probe "$(picture_source)" cells; }
white_in() { probe "$(picture_source)" white "$@"; }
region() { probe "$(picture_source)" region "$@"; }
save_shot() { probe "$(picture_source)" save "$1"; }
# "N segments, M blended pixels"; fails when M is not 0.
sharpness() { probe "$(picture_source)" sharp; }

# Rows of the board (0-19) that hold at least one segment.
segment_rows() { cells | grep -n S | cut -d: -f1 | awk '{ printf "%d ", $1 - 1 }'; }
segments_in() { tr -cd S | wc -c; }
segment_count() { cells | segments_in; }
banner_white() { white_in 150 110 450 290; }

has_drawn_a_snake() { [[ "$(segment_count)" -ge 3 ]]; }
# The picture is other than $1; the look is kept in SEEN.
SEEN=
picture_changed_from() {
  SEEN=$(cells)
  [[ "$SEEN" != "$1" ]]
}
# Waits up to a second each for the picture to change $1 times. A snake in play is drawn anew
# at each step, so that many steps at least have been taken: a look that comes late sees two
# steps as one change, never one step as two. Each look is compared with the one before it.
steps_seen() {
  local left
  SEEN=$(cells)
  for ((left = $1; left > 0; left--)); do
    within 1 picture_changed_from "$SEEN" || return 1
  done
}
# These two read a reading of the cells on their input.
food_near_labels() { head -2 | grep -q F; }
# The snake starts in row 5 heading right: food there is eaten within 30 ticks, as the board wraps.
food_in_the_snakes_row() { sed -n 6p | grep -q F; }
# Row and column of the food in a reading of the cells, or nothing while none is drawn.
food_in() { awk '{ column = index($0, "F") } column { print NR, column; exit }'; }
food_cell() { cells | food_in; }
# The head's column in row 5 of a reading of the cells: the first segment with no segment after
# it, the row read round, as the snake heads right and comes back in on the left; food just
# ahead of it too. Nothing while no segment is there.
head_column() {
  sed -n 6p | awk '{ n = length($0)
    for (c = 1; c <= n; c++) if (substr($0, c, 1) == "S" && substr($0, c % n + 1, 1) != "S") { print c; exit } }'
}

# Where the game's picture lies in a compositor's output window, sought in the whole window:
# within the box found before, the probe would answer in that box's coordinates. Sets
# PROBE_AREA, for every later probe to look only there, and AREA_X, AREA_Y, AREA_W and AREA_H.
find_picture() {
  local found
  found=$(PROBE_AREA= probe "$(picture_source)" picture 2>/dev/null) || return 1
  PROBE_AREA=$(picture_box_of "$found")
  export PROBE_AREA
  area
}
area() { read -r AREA_X AREA_Y AREA_W AREA_H <<<"$PROBE_AREA"; }
picture_is() { find_picture && [[ "$AREA_W $AREA_H" == "$1 $2" ]]; }
region_is() { [[ "$(region "$1" "$2" "$3" "$4")" == "$5" ]]; }

game_over_banner_up() { [[ "$(banner_white)" -gt 800 ]]; }
