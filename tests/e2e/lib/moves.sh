# What a player does in a game and what it brings about, written once for every desktop on
# the verbs a driver gives (keys, hold_key, ask_to_close, end_game) and the readings of look.sh.
# Sourced by the suites after harness.sh and look.sh.

# Presses Space and waits for the new game's picture: no banner, a snake, and food that moved.
# Answers 1 when none came, or when the new food happens to lie where the old one was.
# No banner, and a snake of three or more with its food away from $1, a food cell before.
new_game_drawn() {
  [[ "$(banner_white)" == 0 ]] || return 1
  local picture
  picture=$(cells)
  [[ "$(food_in <<<"$picture")" != "$1" && "$(segments_in <<<"$picture")" -ge 3 ]]
}
start_a_new_game() {
  local before
  before=$(food_cell)
  keys space
  eventually new_game_drawn "$before"
}

# Starts new games until the food lies clear of the two labels along the top, so that their
# pixels can be compared with the game's own painting of their texts, and out of the snake's
# row, so that the score stays 0 while they are. Food put just ahead of the head may be eaten
# before the picture is read, which then shows the next food and a longer snake: that game is
# passed over too.
restart_clear_of_labels() {
  local picture
  for _ in $(seq 20); do
    start_a_new_game || continue
    picture=$(cells)
    [[ "$(segments_in <<<"$picture")" == 3 ]] || continue
    food_near_labels <<<"$picture" || food_in_the_snakes_row <<<"$picture" || return 0
  done
  return 1
}
# A new game clear of the labels, whose pixels are then the game's own painting of "Score: 0"
# and "(S)Sound: ON".
restart_shows_fresh_labels() {
  # shellcheck disable=SC2086
  restart_clear_of_labels &&
    eventually text_shown $SCORE_LABEL "Score: 0" $SCORE_BOX &&
    text_shown $SOUND_LABEL "(S)Sound: ON" $SOUND_BOX
}
# Starts new games until the food lies in the snake's row, so that it eats within 30 ticks.
# One start in twenty puts it there: 150 starts miss one time in two thousand.
# START_MARK is how much the recording held just before the Space of the game it kept: what
# that game plays lies past it.
START_MARK=0
restart_with_food_ahead() {
  for _ in $(seq 150); do
    START_MARK=$(recorded_bytes 2>/dev/null || echo 0)
    start_a_new_game || continue
    cells | food_in_the_snakes_row && return 0
  done
  return 1
}

# An eat cue and then a game-over cue in one recording, each tone whole and in its place, heard
# from before the Space that started the game. Answers 2 when no food came in the snake's row,
# the snake did not come to eat, or Up and Left missed their tick.
recorded_bytes() { stat -c %s "$WORK/mixed.raw"; }
# The recording past $1 bytes holds a tone of the game-over cue's last pitch, and 50 ms past its
# end: the sound server has passed on the whole cue. 48,000 samples of two bytes a second.
cue_recorded_whole() {
  local held=$(($(recorded_bytes) - $1))
  tail -c +$(($1 + 1)) "$WORK/mixed.raw" | head -c "$held" >"$WORK/cues.raw"
  "$TONES" "$WORK/cues.raw" |
    awk -v held_ms=$((held / 96)) '$3 > 170 && $3 < 230 { ends = $1 + $2 }
                                   END { exit !(ends > 0 && ends + 50 < held_ms) }'
}
recording_past() { (($(recorded_bytes) > $1)); }
eaten() { [[ "$(segment_count)" -ge 4 ]]; }
eat_then_game_over() {
  restart_with_food_ahead || { echo "       no food came in the snake's row"; return 2; }
  local before=$START_MARK tones
  within 2 recording_past "$before" || { echo "       the recording does not run"; return 1; }
  within 4 eaten || { echo "       the snake did not eat"; return 2; }
  keys Up Left
  within 2 game_over_banner_up || { echo "       Up and Left missed their tick"; return 2; }
  within 3 cue_recorded_whole "$before" || echo "       the recording holds no end of the cue's last tone"
  tail -c +$((before + 1)) "$WORK/mixed.raw" >"$WORK/cues.raw"
  tones=$("$TONES" "$WORK/cues.raw")
  echo "       heard (start ms, length ms, Hz): $(tr '\n' ';' <<<"$tones")"
  # A tone under way where the recording listened from began before it: the cue was not
  # heard from its start, which says nothing of the cue.
  if awk 'NR == 1 { exit !($1 < 5) }' <<<"$tones"; then
    echo "       the recording began after the cue had started"
    return 2
  fi
  awk 'function near(value, want, slack) { return value > want - slack && value < want + slack }
       { hz[NR] = $3; ms[NR] = $2 }
       END {
         for (i = 1; i + 3 <= NR; ++i)
           if (near(hz[i], 880, 40) && near(ms[i], 70, 12) && near(hz[i + 1], 990, 40) &&
               near(ms[i + 1], 70, 12) && near(hz[i + 2], 300, 20) && near(ms[i + 2], 200, 15) &&
               near(hz[i + 3], 200, 20) && near(ms[i + 3], 200, 15))
             exit 0
         exit 1
       }' <<<"$tones" && return 0
  # Where the desktop's own sound path is known to blend a tone's seams (CUES_IN_ORDER_ONLY),
  # the cues' four tones heard in order, at their pitches, each between a third of its length
  # and three times it, is what can be asked of it: pieces of a seam, under 15 ms, are left
  # out. The check then says it was relaxed, and why.
  if [[ -n "${CUES_IN_ORDER_ONLY:-}" ]] &&
    awk 'function near(value, want, slack) { return value > want - slack && value < want + slack }
         function about(took, want) { return took >= want / 3 && took <= want * 3 }
         $2 >= 15 { hz[++n] = $3; ms[n] = $2 }
         END {
           for (i = 1; i + 3 <= n; ++i)
             if (near(hz[i], 880, 50) && about(ms[i], 70) && near(hz[i + 1], 990, 50) &&
                 about(ms[i + 1], 70) && near(hz[i + 2], 300, 30) && about(ms[i + 2], 200) &&
                 near(hz[i + 3], 200, 30) && about(ms[i + 3], 200))
               exit 0
           exit 1
         }' <<<"$tones"; then
    echo "       the four tones in order, at their pitches, each within a third and three times its length $CUES_IN_ORDER_ONLY"
    RELAXED_BY="the tones in order at their pitches, each within a third and three times its length $CUES_IN_ORDER_ONLY"
    return 0
  fi
  cue_in_pieces
}

# Left while heading right changes nothing: no turn back into the body, no game over.
refuses_reversal() {
  start_a_new_game || return 1
  keys Left
  steps_seen 2 || { echo "       the snake stood still after Left"; return 1; }
  [[ "$(segment_rows)" == "5 " && "$(banner_white)" == 0 ]] || return 1
  taken_after_it keys Down
}
# What shows that an input which changes nothing arrived at all: the input after it, which
# COMMAND gives, turns the snake out of row 5. Input reaches the game in the order it is
# given, so the one before it was taken too, and changed nothing.
#   taken_after_it COMMAND...
taken_after_it() {
  "$@"
  within 2 off_row_5 || { echo "       nor was the turn after it taken: no input arrived"; return 1; }
}
# S held down for a second: the keyboard repeats it, and each repeat flips the sound label,
# which the probe sees change over and over. The probe may take its first look after the first
# press: a second's repeats flip the label twice as often as asked.
label_flips_while_s_is_held() {
  hold_key s 1 &
  local holder=$! flips
  # shellcheck disable=SC2086
  flips=$(probe "$WID" changes $SOUND_BOX 1.4)
  wait "$holder"
  echo "       the sound label changed $flips times"
  [[ "$flips" -ge 5 ]]
}

# $1, when given: how long a game held by its display (in the middle of a write to a server
# that stopped answering) may take more, the grace it gives its loop before ending without it.
# A desktop's server that has stopped answering holds nothing: the game ends on SIGTERM, a
# moment after its grace. $1: how long the server is stopped before, long enough for the
# game's requests to fill the connection and hold it in a write.
ends_on_sigterm_with_the_desktop_stopped() {
  pause_desktop || return 1
  sleep "$1"
  local ended=0
  ends_on_sigterm "$HELD_GRACE" || ended=1
  resume_desktop
  return $ended
}
ends_on_sigterm() {
  local asked=$EPOCHREALTIME held=${1:-0}
  kill -TERM "$GAME_PID"
  await_end 3 "$asked" && [[ $ENDED_STATUS == 0 ]] &&
    under "$ENDED_AFTER" "$(awk -v l="$(end_limit)" -v h="$held" 'BEGIN { print l + h }')"
}
HELD_GRACE=0.7

# Of the rows a snake heading down or up holds, the one below which it stops: its head when it
# heads down, its tail when it heads up; across the wrap at the bottom edge too.
lower_end_row() {
  segment_rows | awk '{ for (i = 1; i <= NF; i++) held[$i] = 1
                        for (i = 1; i <= NF; i++) if (!((($i + 1) % 20) in held)) { print $i; exit } }'
}
# The snake out of row 5, where a game starts it.
off_row_5() {
  local rows
  rows=$(segment_rows)
  [[ -n "$rows" && "$rows" != "5 " ]]
}
# Two looks apart, the snake's lower end has gone on down: it heads down, not up. Read from
# the pictures alone, so that a look that comes late (a page's screenshot on a busy machine)
# sees a snake further down, not a failure.
heading_down() {
  local before after
  before=$(lower_end_row)
  within 0.3 lower_end_left "$before"
  after=$(lower_end_row)
  echo "       its lower end from row $before to row $after"
  [[ -n "$before" && -n "$after" ]] &&
    awk -v a="$before" -v b="$after" 'BEGIN { d = (b - a + 20) % 20; exit !(d >= 1 && d <= 10) }'
}
lower_end_left() { [[ "$(lower_end_row)" != "$1" ]]; }
# Space, then Down: the snake leaves row 5, heading down.
turns_down() {
  keys space Down
  eventually off_row_5 || { echo "       the snake stayed in row 5"; return 1; }
  heading_down
}

# $1 games ended by a quick turn, each timed from the fatal keys to its banner, with a pause
# between; prints the quickest and the slowest, in seconds, or fails when a banner does not
# come. Up and Left have to land within one tick; a round in which they did not is played
# again.
banner_after_the_keys() {
  start_a_new_game || { echo "       Space showed no new game"; return 2; }
  BANNER_KEYS_AT=$EPOCHREALTIME
  keys Up Left
  # The fatal tick comes within 100 ms of the keys, the banner 400 ms after it.
  within 2 game_over_banner_up || { echo "       no banner: Up and Left missed their tick"; return 2; }
}
# In BANNER_TIMES: the quickest, the median and the slowest of $1 banners, each timed from the
# fatal keys.
banner_times() {
  local round times=()
  for round in $(seq "$1"); do
    until_brought_about 3 "$RACE_QUICK_TURN" banner_after_the_keys ||
      { echo "       no banner in round $round"; return 1; }
    times+=("$(seconds_since "$BANNER_KEYS_AT")")
  done
  BANNER_TIMES=$(printf '%s\n' "${times[@]}" | sort -n |
    awk '{ t[NR] = $1 } END { print t[1], t[int((NR + 1) / 2)], t[NR] }')
}
# The banner comes after the game-over cue has held the game its 400 ms, never before, and
# within what a player notices of the end of the cue; that is asked of the median, as a
# compositor on a busy machine may show one frame late. Prints what it saw.
banners_follow_their_cues() {
  local quickest median slowest
  banner_times "$1" || return 1
  read -r quickest median slowest <<<"$BANNER_TIMES"
  echo "       banners $quickest to $slowest s after the fatal keys, $median s the median; at most $(banner_limit) s"
  not_under "$quickest" 0.38 && under "$median" "$(banner_limit)"
}

# From a fresh start, a turn back into the body within one tick: the game is over at its end.
# The new game is seen first, so that what follows is not read off the picture of the last.
game_over_now() {
  start_a_new_game || { echo "       Space showed no new game"; return 2; }
  keys Up Left
}

# Every stream the test's sound server plays is the game's: its recorder reads the monitor.
no_stream_of_the_game() { [[ -z "$(pactl list short sink-inputs 2>/dev/null)" ]]; }
a_stream_of_the_game() { ! no_stream_of_the_game; }
# A game over after which CHECK holds within SECONDS; Up and Left that miss their tick are
# pressed again, three tries in all, each past the first recorded.
#   game_over_until SECONDS CHECK...
game_over_until() { until_brought_about 3 "$RACE_QUICK_TURN" game_over_then "$@"; }
game_over_then() {
  local seconds=$1
  shift
  game_over_now || return
  within "$seconds" "$@" || return 2
}
# A game over whose cue the sound server was given.
cue_started() { game_over_until 0.6 a_stream_of_the_game; }

