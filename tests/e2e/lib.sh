# Shared by the end-to-end tests: a private X server, the game in it, keys and pixels.
# Usage: source lib.sh COILRUN PROBE
set -euo pipefail

COILRUN=$1
PROBE=$2
for tool in Xvfb xdotool xprop xwininfo awk pgrep; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/install-deps.sh --test)"; exit 1; }
done
WORK=$(mktemp -d)
XVFB_PID=
GAME_PID=
WID=
FAILURES=0
PASSES=0

# Every process a suite starts is in the process group it leads (ctest starts it through
# setsid, a shell as a job of its own), or in a group of its own written to $WORK/groups. The
# suite ends them all however it ends: at its exit, on SIGINT, SIGTERM or SIGHUP, and killed
# outright or orphaned, through a watcher that outlives it by half a second; so no display,
# compositor or sound server is left behind for the next run.
LEADS_ITS_GROUP=0
[[ "$(ps -o pgid= -p $$ | tr -d ' ')" == "$$" ]] && LEADS_ITS_GROUP=1
own_group() { echo "$1" >>"$WORK/groups"; }
# Kills what is left, stopped or not; $1 is the one process spared, the shell doing it.
end_everything_started() {
  local spared=$1 pid group members=()
  if [[ -f "$WORK/groups" ]]; then
    while read -r group; do
      kill -CONT -- "-$group" 2>/dev/null || true
      kill -KILL -- "-$group" 2>/dev/null || true
    done <"$WORK/groups"
  fi
  if ((LEADS_ITS_GROUP)); then
    mapfile -t members < <(pgrep -g "$$")
    for pid in "${members[@]}"; do
      [[ $pid == "$spared" || $pid == "$BASHPID" ]] && continue
      kill -CONT "$pid" 2>/dev/null || true
      kill -KILL "$pid" 2>/dev/null || true
    done
  fi
  rm -rf "$WORK"
}
watch_over_the_suite() {
  local suite=$$ parent=$PPID
  (
    trap '' INT TERM HUP
    while kill -0 "$suite" 2>/dev/null && kill -0 "$parent" 2>/dev/null; do sleep 0.5; done
    end_everything_started none
  ) </dev/null >/dev/null 2>&1 &
  # Out of the job table, so that its end at the suite's is not reported.
  disown $!
}

cleanup() {
  [[ -n "$GAME_PID" ]] && kill "$GAME_PID" 2>/dev/null || true
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
  end_everything_started "$$"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
watch_over_the_suite

start_x() {
  Xvfb -displayfd 3 -screen 0 "2000x1500x${E2E_DEPTH:-24}" -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [[ -s "$WORK/display" ]] && break
    sleep 0.05
  done
  if [[ ! -s "$WORK/display" ]]; then
    echo "e2e: the X server did not start:"
    sed 's/^/    /' "$WORK/xvfb.log"
    exit 1
  fi
  export DISPLAY=":$(cat "$WORK/display")"
  unset WAYLAND_DISPLAY
  # A sound device that plays in real time, so cues hold the game as they would for a player.
  export SDL_AUDIODRIVER=${E2E_AUDIODRIVER:-dummy}
}

start_game() {
  "$COILRUN" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  WID=$(timeout 10 xdotool search --sync --onlyvisible --name 'Coilrun' | head -1)
  if [[ -z "$WID" ]]; then
    echo "       no game window within 10 s:"
    sed 's/^/       game: /' "$WORK/game.log"
    return 1
  fi
  timeout 5 xdotool mousemove --window "$WID" 10 390 windowfocus --sync "$WID" 2>/dev/null || true
  sleep 0.15
}

# Games stopped while they played that did not end as a player's SIGTERM ends them, with status
# 0: a crash, or a sanitizer's report. Any fails the suite at its end.
UNCLEAN=()
stop_game() {
  [[ -n "$GAME_PID" ]] || return 0
  kill "$GAME_PID" 2>/dev/null || true
  local status=0
  wait "$GAME_PID" 2>/dev/null || status=$?
  # 127: the test already waited for a game that had ended.
  if ((status != 0 && status != 127)); then
    UNCLEAN+=("status $status: $(tail -c 600 "$WORK/game.log" 2>/dev/null | tr '\n' ' ')")
  fi
  GAME_PID=
}

keys() { xdotool key --delay 0 "$@"; }
cells() { "$PROBE" "$WID" cells; }
white_in() { "$PROBE" "$WID" white "$@"; }
region() { "$PROBE" "$WID" region "$@"; }
text_shown() { "$PROBE" "$WID" text "$@" >/dev/null; }
close_window() { "$PROBE" "$WID" close; }
save_shot() { "$PROBE" "$WID" save "$1"; }

# Rows of the board (0-19) that hold at least one segment.
segment_rows() { cells | grep -n S | cut -d: -f1 | awk '{ printf "%d ", $1 - 1 }'; }
segments_in() { tr -cd S | wc -c; }
segment_count() { cells | segments_in; }
banner_white() { white_in 150 110 450 290; }

pass() {
  echo "ok   - $1"
  PASSES=$((PASSES + 1))
}
fail() {
  echo "FAIL - $1"
  [[ $# -gt 1 ]] && echo "       $2"
  cells 2>/dev/null | sed 's/^/       /' || true
  save_shot "${E2E_SHOTS:-/tmp}/coilrun-e2e-failure-$PASSES-$FAILURES.png" || true
  FAILURES=$((FAILURES + 1))
}
check() {
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

# Waits up to $1 seconds for a condition that key presses or ticks will bring about.
within() {
  local tries
  tries=$(awk -v s="$1" 'BEGIN { print int(s / 0.05) + 1 }')
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
eventually() { within 2 "$@"; }

has_drawn_a_snake() { [[ "$(segment_count)" -ge 3 ]]; }
food_near_labels() { cells | head -2 | grep -q F; }
# The snake starts in row 5 heading right: food there is eaten within 30 ticks, as the board wraps.
food_in_the_snakes_row() { cells | sed -n 6p | grep -q F; }
# Row and column of the food in a reading of the cells, or nothing while none is drawn.
food_in() { awk '{ column = index($0, "F") } column { print NR, column; exit }'; }
food_cell() { cells | food_in; }

# Presses Space and waits for the new game's picture: no banner, a snake, and food that moved.
# Answers 1 when none came, or when the new food happens to lie where the old one was.
start_a_new_game() {
  local before
  before=$(food_cell)
  keys space
  new_game_drawn() {
    [[ "$(banner_white)" == 0 ]] || return 1
    local picture
    picture=$(cells)
    [[ "$(food_in <<<"$picture")" != "$before" && "$(segments_in <<<"$picture")" -ge 3 ]]
  }
  eventually new_game_drawn
}

# Starts new games until the food lies clear of the two labels along the top, so that their
# pixels can be compared with the game's own painting of their texts, and out of the snake's
# row, so that the score stays 0 while they are.
restart_clear_of_labels() {
  for _ in $(seq 20); do
    start_a_new_game || continue
    food_near_labels || food_in_the_snakes_row || return 0
  done
  return 1
}
# Starts new games until the food lies in the snake's row, so that it eats within 30 ticks.
# One start in twenty puts it there: 150 starts miss one time in two thousand.
restart_with_food_ahead() {
  for _ in $(seq 150); do
    start_a_new_game || continue
    food_in_the_snakes_row && return 0
  done
  return 1
}

# An eat cue and then a game-over cue in one recording, each tone whole and in its place.
# Answers 2 when no food came in the snake's row, the snake did not come to eat, or Up and Left
# missed their tick.
eat_then_game_over() {
  restart_with_food_ahead || { echo "       no food came in the snake's row"; return 2; }
  local before tones
  before=$(stat -c %s "$WORK/mixed.raw")
  eaten() { [[ "$(segment_count)" -ge 4 ]]; }
  within 4 eaten || { echo "       the snake did not eat"; return 2; }
  sleep 0.3
  keys Up Left
  within 2 game_over_banner_up || { echo "       Up and Left missed their tick"; return 2; }
  sleep 1.2
  tail -c +$((before + 1)) "$WORK/mixed.raw" >"$WORK/cues.raw"
  tones=$("$TONES" "$WORK/cues.raw")
  echo "       heard (start ms, length ms, Hz): $(tr '\n' ';' <<<"$tones")"
  awk 'function near(value, want, slack) { return value > want - slack && value < want + slack }
       { hz[NR] = $3; ms[NR] = $2 }
       END {
         for (i = 1; i + 3 <= NR; ++i)
           if (near(hz[i], 880, 40) && near(ms[i], 70, 12) && near(hz[i + 1], 990, 40) &&
               near(ms[i + 1], 70, 12) && near(hz[i + 2], 300, 20) && near(ms[i + 2], 200, 15) &&
               near(hz[i + 3], 200, 20) && near(ms[i + 3], 200, 15))
             exit 0
         exit 1
       }' <<<"$tones" || cue_in_pieces
}

# Left while heading right changes nothing: no turn back into the body, no game over.
refuses_reversal() {
  keys space
  sleep 0.15
  keys Left
  sleep 0.4
  [[ "$(segment_rows)" == "5 " && "$(banner_white)" == 0 ]]
}
# Where the game's picture lies in a compositor's output window, sought in the whole window:
# within the box found before, the probe would answer in that box's coordinates. Sets
# PROBE_AREA, for every later probe to look only there, and AREA_X, AREA_Y, AREA_W and AREA_H.
find_picture() {
  local found
  found=$(PROBE_AREA= "$PROBE" "$WID" picture 2>/dev/null) || return 1
  export PROBE_AREA=$found
  area
}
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

# Tries a check a few times before failing, where its race is with the desktop's own pace or
# the tick and not with the game: a compositor that has not mapped or rescaled the window
# yet, presses that have to land within one tick, a picture read as a step is drawn. $3 says
# which race, beside each use; never where a second try would hide a fault of the game. Says
# how many tries it took; those that took more than one are listed at the suite's end.
RACE_PRESS="a press may land just as a step is drawn"
RACE_QUICK_TURN="Up and Left have to land within one tick"
RACE_STEP="a step may be drawn as the probe reads the picture"
RACE_MAPPED="the compositor maps and scales the window at its own pace"
RACE_RESCALED="the compositor applies a new scale at its own pace"
RACE_RESIZED="the X server applies a new size at its own pace, and a step may be drawn as the probe reads"
RETRIED=()
retry() {
  local name=$1 tries=$2 race=$3 try
  shift 3
  for try in $(seq "$tries"); do
    if "$@"; then
      pass "$name (try $try of $tries)"
      ((try == 1)) || RETRIED+=("$name: $try tries ($race)")
      return
    fi
    ((try == tries)) || echo "       try $try failed; again, as $race"
  done
  fail "$name" "no success in $tries tries"
}

# Runs a check up to $1 times while it answers 2: it could not bring about what it looks at
# (an eat, a game over) for a race of the tick's, and says so. Any other failure fails at once:
# what it then looked at was wrong.
until_brought_about() {
  local tries=$1 status
  shift
  for _ in $(seq "$tries"); do
    status=0
    "$@" || status=$?
    ((status == 2)) || return "$status"
  done
  return 1
}

# A build with AddressSanitizer, whose allocator keeps freed memory a while on purpose.
sanitized() { grep -qa __asan_init "$COILRUN"; }
# What a check that heard a cue in pieces answers: in a player's build, a failure; under the
# sanitizers, which slow the audio thread and SDL's own past a sound card's pace, beside a busy
# core, another try (2), said so in the summary.
cue_in_pieces() {
  if sanitized; then
    echo "       heard in pieces under the sanitizers: tried again"
    RETRIED+=("a cue heard in pieces under the sanitizers")
    return 2
  fi
  return 1
}

seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'; }
under() { awk -v t="$1" -v l="$2" 'BEGIN { exit !(t < l) }'; }

# Waits up to $1 seconds for the game to end, timed from $2 (an $EPOCHREALTIME); sets
# ENDED_STATUS and ENDED_AFTER, and fails while it still runs.
await_end() {
  local tries
  tries=$(awk -v s="$1" 'BEGIN { print int(s / 0.01) + 1 }')
  for _ in $(seq "$tries"); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      ENDED_STATUS=0
      wait "$GAME_PID" || ENDED_STATUS=$?
      GAME_PID=
      ENDED_AFTER=$(seconds_since "$2")
      echo "       ended with $ENDED_STATUS after $ENDED_AFTER s"
      return 0
    fi
    sleep 0.01
  done
  echo "       still running after $1 s"
  return 1
}

# S held down for a second: the keyboard repeats it, and each repeat flips the sound label,
# which the probe sees change over and over.
label_flips_while_s_is_held() {
  (sleep 0.1 && xdotool keydown s && sleep 1 && xdotool keyup s) &
  local holder=$! flips
  flips=$("$PROBE" "$WID" changes 440 5 600 35 1.4)
  wait "$holder"
  echo "       the sound label changed $flips times"
  [[ "$flips" -ge 5 ]]
}

# $1, when given: how long a game held by its display (in the middle of a write to a server
# that stopped answering) may take more, the grace it gives its loop before ending without it.
ends_on_sigterm() {
  local asked=$EPOCHREALTIME held=${1:-0}
  kill -TERM "$GAME_PID"
  await_end 3 "$asked" && [[ $ENDED_STATUS == 0 ]] &&
    under "$ENDED_AFTER" "$(awk -v l="$(end_limit)" -v h="$held" 'BEGIN { print l + h }')"
}
HELD_GRACE=0.7

# Space, then Down: within half a second the snake has left row 5 downwards.
turns_down() {
  keys space Down
  sleep 0.45
  local rows
  rows=$(segment_rows)
  [[ "$rows" != "5 " && "$rows" =~ (^|\ )(6|7|8|9)\  ]]
}

# $1 games ended by a quick turn, each timed from the fatal keys to its banner, with a pause
# between; prints the quickest and the slowest, in seconds, or fails when a banner does not
# come. Up and Left have to land within one tick; a round in which they did not is played
# again.
banner_times() {
  local quickest=99 slowest=0 took pressed tries
  for round in $(seq "$1"); do
    for tries in 1 2 3; do
      keys space
      sleep 0.15
      pressed=$EPOCHREALTIME
      keys Up Left
      # The fatal tick comes within 100 ms of the keys, the banner 400 ms after it.
      within 2 game_over_banner_up && break
      ((tries < 3)) || { echo "no banner in round $round"; return 1; }
    done
    took=$(seconds_since "$pressed")
    quickest=$(awk -v t="$took" -v q="$quickest" 'BEGIN { print (t < q ? t : q) }')
    slowest=$(awk -v t="$took" -v s="$slowest" 'BEGIN { print (t > s ? t : s) }')
    sleep 0.3
  done
  echo "$quickest $slowest"
}
# The banner comes after the game-over cue has held the game its 400 ms, and within what a
# player notices of the end of the cue; prints what it saw.
banners_follow_their_cues() {
  local times quickest slowest
  times=$(banner_times "$1") || { echo "       $times"; return 1; }
  read -r quickest slowest <<<"$times"
  echo "       banners $quickest to $slowest s after the fatal keys; at most $(banner_limit) s"
  not_under "$quickest" 0.38 && under "$slowest" "$(banner_limit)"
}

# Checks of time: what a person notices, above what this build takes on this machine now for
# the work that is not the game's, measured in the same run: the median of several samples,
# so that the sanitizers' slowdown and a busy core move the limit and the times alike.
NOTICEABLE=0.5    # a close or an end within half a second
BANNER_MARGIN=0.3 # a banner within a few hundred milliseconds of its cue's end
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
time_of() {
  local started=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  seconds_since "$started"
  echo
}
median_time_of() {
  local samples=$1
  shift
  for _ in $(seq "$samples"); do time_of "$@"; done | median
}
not_under() { ! under "$1" "$2"; }
# With the game's window up: how long this build takes to start and end a process that opens
# no window (a sanitizer build checks for leaks at exit, which a player's does not), and how
# long one look of the probe at the window takes (the probe that closes the window or reads
# the banner). Once per suite.
BASE_PROCESS=
BASE_PROBE=
# A suite whose game starts another way says so in its own.
start_and_end_without_a_display() { env DISPLAY= WAYLAND_DISPLAY= "$COILRUN"; }
measure_baselines() {
  [[ -n "$BASE_PROBE" ]] && return
  BASE_PROCESS=$(median_time_of 5 start_and_end_without_a_display)
  BASE_PROBE=$(median_time_of 5 banner_white)
  echo "       on this machine now this build starts and ends in $BASE_PROCESS s, the probe" \
    "looks in $BASE_PROBE s: an end may take $(end_limit) s, a banner $(banner_limit) s"
}
baselines_measured() { [[ -n "$BASE_PROBE" ]] || { echo "e2e: measure_baselines first" >&2; return 1; }; }
end_limit() { baselines_measured && awk -v n="$NOTICEABLE" -v p="$BASE_PROCESS" -v l="$BASE_PROBE" 'BEGIN { print n + p + l }'; }
# The tick within 100 ms of the keys, the cue's 400 ms, then a look or two of the probe.
banner_limit() { baselines_measured && awk -v m="$BANNER_MARGIN" -v l="$BASE_PROBE" 'BEGIN { print 0.5 + m + 2 * l }'; }
game_over_banner_up() { [[ "$(banner_white)" -gt 800 ]]; }
# From a fresh start, a turn back into the body within one tick: the game is over at its end.
game_over_now() {
  keys space
  sleep 0.15
  keys Up Left
}

# Every stream the test's sound server plays is the game's: its recorder reads the monitor.
no_stream_of_the_game() { [[ -z "$(pactl list short sink-inputs 2>/dev/null)" ]]; }
a_stream_of_the_game() { ! no_stream_of_the_game; }
# A game over after which CHECK holds within SECONDS; Up and Left that miss their tick are
# pressed again, three tries in all.   game_over_until SECONDS CHECK...
game_over_until() {
  local seconds=$1
  shift
  for _ in 1 2 3; do
    game_over_now
    within "$seconds" "$@" && return 0
  done
  return 1
}
# A game over whose cue the sound server was given.
cue_started() { game_over_until 0.6 a_stream_of_the_game; }

finish() {
  if ((${#RETRIED[@]} > 0)); then
    echo "checks that needed more than one try:"
    printf '    %s\n' "${RETRIED[@]}"
  fi
  if ((${#UNCLEAN[@]} > 0)); then
    echo "FAIL - games that did not end cleanly when stopped:"
    printf '    %s\n' "${UNCLEAN[@]}"
    FAILURES=$((FAILURES + 1))
  fi
  echo "$PASSES passed, $FAILURES failed"
  [[ $FAILURES -eq 0 ]]
}
