# Every behaviour a player meets, written once and checked on each desktop through its
# driver's verbs:
#   DESKTOP_NAME, SCALES      its name, and the scales it is checked at, all checks at the first
#   desktop_up SCALE          the desktop at that scale (in the private X server start_x made)
#   desktop_down
#   game_up                   the game started on it, its picture found (WID, PROBE_AREA) and
#                             given the keyboard; fails when it does not show
#   keys KEY..., hold_key KEY SECONDS
#   picture_source            where the probe reads the picture (look.sh)
#   game_title                the title the window was given
#   ask_to_close              as a player closes a window there
#   end_game                  stopped, noted when it does not end cleanly
# What only one desktop has stays in that desktop's own suite.
# Sourced after harness.sh, look.sh, moves.sh, pulse.sh and the driver.

# The picture's size in pixels at a scale.
size_at() { awk -v s="$1" 'BEGIN { printf "%d %d\n", 600 * s + 0.5, 400 * s + 0.5 }'; }

title_is_the_games() {
  local title
  title=$(game_title)
  echo "       titled \"$title\""
  [[ "$title" == '🐍 Coilrun' ]]
}

picture_is_sized() {
  local size
  size=$(size_at "$1")
  # shellcheck disable=SC2086
  eventually picture_is $size || { echo "       the picture lies at ${PROBE_AREA:-}, not $size"; return 1; }
}

# From a fresh start, the head's column along row 5 over a second and a half.
steps_a_second() {
  keys space
  eventually has_drawn_a_snake || return 1
  local started column_before column_after took rate
  started=$EPOCHREALTIME
  column_before=$(cells | sed -n 6p | awk '{ print index($0, "S.") ? index($0, "S.") : 0 }')
  sleep 1.5
  column_after=$(cells | sed -n 6p | awk '{ print index($0, "S.") ? index($0, "S.") : 0 }')
  took=$(seconds_since "$started")
  rate=$(awk -v a="$column_before" -v b="$column_after" -v t="$took" 'BEGIN { printf "%.1f", (b - a) / t }')
  echo "       $rate steps a second"
  awk -v r="$rate" 'BEGIN { exit !(r >= 8 && r <= 11.5) }'
}

sound_label_toggles() {
  local on
  restart_clear_of_labels || return 1
  on=$(region 440 5 600 35)
  keys s
  eventually text_shown 530 20 12 "(S)Sound: OFF" 440 5 600 35 || return 1
  keys shift+s
  eventually region_is 440 5 600 35 "$on"
}

no_banner_and_score_0() {
  [[ "$(banner_white)" == 0 ]] && text_shown 50 20 14 "Score: 0" 0 5 110 35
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
  keys "${flood[@]}"
  keys space
  # The flood may hold several game overs, each with its cue to sit through first.
  within 15 has_drawn_a_snake && kill -0 "$GAME_PID"
}

closes_at_once() {
  local asked=$EPOCHREALTIME
  ask_to_close
  await_end 3 "$asked" && [[ $ENDED_STATUS == 0 ]] && under "$ENDED_AFTER" "$(end_limit)"
}

sharp_at_its_size() {
  local sharp
  picture_is_sized "$1" || return 1
  restart_clear_of_labels || return 1
  sharp=$("$PROBE" "$(picture_source)" sharp) || { echo "       $sharp"; return 1; }
  echo "       $AREA_W x $AREA_H pixels, $sharp"
}

run_shared_checks() {
  local first=${SCALES%% *} scale
  DESKTOP="$DESKTOP_NAME at ${first}x"
  desktop_up "$first" || { fail "the desktop came up" "$DESKTOP_NAME did not start"; return; }
  game_up || { fail "the game showed" "no picture of the game"; desktop_down; return; }
  measure_baselines
  check "the window is titled \"🐍 Coilrun\"" title_is_the_games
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
    until_brought_about 3 eat_then_game_over
  check "a flood of 400 random key presses leaves the game running and drawing" \
    survives_a_flood_of_keys
  # A page has no exit status.
  if ((${PAGE_CLOSES:-1})); then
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
