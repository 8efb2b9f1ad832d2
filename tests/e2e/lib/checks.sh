# Every behaviour a player meets, written once and checked on each desktop through the verbs
# its driver gives, which drivers/base.sh lists with their defaults. What only one desktop has
# stays in that desktop's own suite.
# Sourced after harness.sh, look.sh, moves.sh, pulse.sh, drivers/base.sh and the driver.

# The picture's size in pixels at a scale.
size_at() {
  awk -v s="$1" -v w="$GAME_WIDTH" -v h="$GAME_HEIGHT" 'BEGIN { printf "%d %d\n", w * s + 0.5, h * s + 0.5 }'
}

title_is_the_games() {
  local title
  title=$(game_title)
  echo "       titled \"$title\""
  [[ "$title" == "$GAME_TITLE" ]]
}

picture_is_sized() {
  local size
  size=$(size_at "$1")
  # shellcheck disable=SC2086
  eventually picture_is $size || { echo "       the picture lies at ${PROBE_AREA:-}, not $size"; return 1; }
}

# Watches the head along row 5 for $1 seconds, and prints each new column it reaches with the
# moment the picture first showed it: "SECONDS COLUMN". A picture is timed by the look that
# first saw it, not by the moment a look was asked for, so that a desktop whose pictures lag
# the game and then catch up is not taken for a game that steps too fast.
head_track() {
  local until last= started column
  until=$(deadline_in "$1")
  while (($(now_us) < until)); do
    started=$EPOCHREALTIME
    column=$(cells | head_column)
    if [[ -n "$column" && "$column" != "$last" ]]; then
      echo "$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", (a + b) / 2 }') $column"
      last=$column
    fi
  done
}
# Steps a second from a track: the columns walked, across the wrap at the edge, over the time
# between the first and the last change seen. The first picture is not timed: it may have
# been shown a while before the first look.
rate_of_track() {
  awk -v columns="$GAME_COLUMNS" 'NR == 1 { last = $2; next }
       NR == 2 { t0 = $1; last = $2; next }
       { step = $2 - last; if (step < 0) step += columns; walked += step; last = $2; t = $1 }
       END { if (t > t0) printf "%.1f %d %.2f\n", walked / (t - t0), walked, t - t0; else print "0 0 0" }'
}
# From a new game's first picture, the head followed along row 5 for two seconds.
steps_a_second() {
  start_a_new_game || return 1
  local rate walked took
  read -r rate walked took < <(head_track 2 | rate_of_track)
  echo "       $rate steps a second: $walked steps in the $took s between the pictures that showed the first and the last"
  awk -v r="$rate" -v w="$walked" 'BEGIN { exit !(w >= 10 && r >= 8 && r <= 11.5) }'
}

sound_label_toggles() {
  local on
  restart_clear_of_labels || return 1
  # shellcheck disable=SC2086
  on=$(region $SOUND_BOX)
  keys s
  # shellcheck disable=SC2086
  eventually text_shown $SOUND_LABEL "(S)Sound: OFF" $SOUND_BOX || return 1
  keys shift+s
  # shellcheck disable=SC2086
  eventually region_is $SOUND_BOX "$on"
}

no_banner_and_score_0() {
  # shellcheck disable=SC2086
  [[ "$(banner_white)" == 0 ]] && text_shown $SCORE_LABEL "Score: 0" $SCORE_BOX
}
banner_stays_and_space_restarts() {
  game_over_until 1.5 game_over_banner_up || return 1
  local shown
  shown=$(region 150 110 450 290)
  sleep 0.3
  [[ "$(region 150 110 450 290)" == "$shown" ]] || return 1
  restart_clear_of_labels && eventually no_banner_and_score_0
}

survives_a_flood_of_keys() {
  local flood=() names=(Up Down Left Right space s S shift+s ctrl+s a Return Escape Tab F1 KP_Up)
  for _ in $(seq 400); do flood+=("${names[RANDOM % ${#names[@]}]}"); done
  # In bursts of 50, each at the machine's pace, hundreds of times a player's. A compositor on
  # Debian 12's libwayland ends a client whose socket stays full once its own few kilobytes
  # for it are full too, and kwin writes each key apart: 400 at once were more than the build
  # under the sanitizers read in time beside a busy core on two ("error in client
  # communication", four floods in four; none in five in bursts).
  local first
  for ((first = 0; first < ${#flood[@]}; first += 50)); do
    keys "${flood[@]:first:50}"
  done
  keys space
  # The flood may hold several game overs, each with its cue to sit through first.
  within 15 has_drawn_a_snake && kill -0 "$GAME_PID"
}

# One that hangs still fails, as await_end waits no more than 3 s.
closes_at_once() {
  local asked=$EPOCHREALTIME
  ask_to_close
  await_end 3 "$asked" && [[ $ENDED_STATUS == 0 ]] && under "$ENDED_AFTER" "$(end_limit)" ||
    { echo "       allowed: $(end_limit) s"; return 1; }
}

sharp_at_its_size() {
  local sharp
  picture_is_sized "$1" || return 1
  restart_clear_of_labels || return 1
  sharp=$(sharpness) || { echo "       $sharp"; return 1; }
  echo "       $AREA_W x $AREA_H pixels, $sharp"
}

run_shared_checks() {
  local first=${SCALES%% *} scale
  DESKTOP="$DESKTOP_NAME at ${first}x"
  desktop_up "$first" || { fail "the desktop came up" "$DESKTOP_NAME did not start"; return; }
  game_up || { fail "the game showed" "no picture of the game"; desktop_down; return; }
  # Ending a game is timed only where a close is checked: a page has none to time.
  if ((PAGE_CLOSES)); then measure_baselines game_up; else measure_baselines; fi
  check "the window is titled \"$GAME_TITLE\"" title_is_the_games
  retry "the picture is $(size_at "$first" | tr ' ' x) pixels, every segment sharp" 3 \
    "$RACE_MAPPED" sharp_at_its_size "$first"
  retry "by itself the snake steps about ten times a second along its row" 2 "$RACE_STEP" \
    steps_a_second
  retry "the labels read \"Score: 0\" and \"(S)Sound: ON\"" 5 "$RACE_STEP" \
    restart_shows_fresh_labels
  retry "Down turns the snake down" 3 "$RACE_PRESS" turns_down
  check "Left while heading right changes nothing" refuses_reversal
  retry "S switches the label to \"(S)Sound: OFF\" and Shift+S back" 3 "$RACE_PRESS" \
    sound_label_toggles
  check "Up then Left ends the game, the banner coming after its cue" \
    banners_follow_their_cues 3
  check "the picture stays after game over and Space restarts with \"Score: 0\"" \
    banner_stays_and_space_restarts
  check "the eat cue (880 then 990 Hz, 70 ms each) and the game-over cue (300 then 200 Hz, 200 ms each) are heard whole, in order" \
    until_brought_about 3 "$RACE_EAT_THEN_TURN" eat_then_game_over
  check "a flood of 400 random key presses leaves the game running and drawing" \
    survives_a_flood_of_keys
  # A page has no exit status.
  if ((PAGE_CLOSES)); then
    check "closing the window ends the game at once with status 0" closes_at_once
  fi
  end_game
  desktop_down
  for scale in ${SCALES#"$first"}; do
    DESKTOP="$DESKTOP_NAME at ${scale}x"
    if desktop_up "$scale" && game_up; then
      retry "the picture is $(size_at "$scale" | tr ' ' x) pixels, every segment sharp" 3 \
        "$RACE_MAPPED" sharp_at_its_size "$scale"
    else
      fail "the game showed" "no picture of the game"
    fi
    end_game
    desktop_down
  done
}
