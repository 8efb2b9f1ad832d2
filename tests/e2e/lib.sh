# Shared by the end-to-end tests: a private X server, the game in it, keys and pixels.
# Usage: source lib.sh COILRUN PROBE
set -euo pipefail

COILRUN=$1
PROBE=$2
for tool in Xvfb xdotool xprop xwininfo awk; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/install-deps.sh --test)"; exit 1; }
done
WORK=$(mktemp -d)
XVFB_PID=
GAME_PID=
WID=
FAILURES=0
PASSES=0

cleanup() {
  [[ -n "$GAME_PID" ]] && kill "$GAME_PID" 2>/dev/null || true
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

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
segment_count() { cells | tr -cd S | wc -c; }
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

# Starts new games until the food lies clear of the two labels along the top, so that their
# pixels can be compared with the game's own painting of their texts.
restart_clear_of_labels() {
  for _ in $(seq 20); do
    keys space
    sleep 0.05
    eventually has_drawn_a_snake || continue
    food_near_labels || return 0
  done
  return 1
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

# Tries a check that depends on presses landing inside one tick a few times before failing;
# says how many tries it took, and those that took more than one are listed at the end.
RETRIED=()
retry() {
  local name=$1 tries=$2 try
  shift 2
  for try in $(seq "$tries"); do
    if "$@"; then
      pass "$name (try $try of $tries)"
      ((try == 1)) || RETRIED+=("$name: $try tries")
      return
    fi
  done
  fail "$name" "no success in $tries tries"
}

# A build with AddressSanitizer, whose allocator keeps freed memory a while on purpose.
sanitized() { grep -qa __asan_init "$COILRUN"; }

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

ends_on_sigterm() {
  local asked=$EPOCHREALTIME
  kill -TERM "$GAME_PID"
  await_end 1 "$asked" && [[ $ENDED_STATUS == 0 ]]
}

# Space, then Down: within half a second the snake has left row 5 downwards.
turns_down() {
  keys space Down
  sleep 0.45
  local rows
  rows=$(segment_rows)
  [[ "$rows" != "5 " && "$rows" =~ (^|\ )(6|7|8|9)\  ]]
}

# $1 games ended by a quick turn, each timed from the fatal keys to its banner, with a pause
# between; prints the slowest, in seconds, or fails when a banner does not come. Up and Left
# have to land within one tick; a round in which they did not is played again.
slowest_of_game_overs() {
  local slowest=0 took pressed tries
  for round in $(seq "$1"); do
    for tries in 1 2 3; do
      keys space
      sleep 0.15
      pressed=$EPOCHREALTIME
      keys Up Left
      # The fatal tick comes within 100 ms of the keys, the banner 400 ms after it.
      within 1 game_over_banner_up && break
      ((tries < 3)) || { echo "no banner in round $round"; return 1; }
    done
    took=$(seconds_since "$pressed")
    slowest=$(awk -v t="$took" -v s="$slowest" 'BEGIN { print (t > s ? t : s) }')
    sleep 0.3
  done
  echo "$slowest"
}
# The latest a banner may come after the fatal keys: the tick within 100 ms, the cue's 400 ms,
# and the time the keys and the paint take, longer under the sanitizers.
banner_limit() { if sanitized; then echo 0.8; else echo 0.65; fi; }
game_over_banner_up() { [[ "$(banner_white)" -gt 800 ]]; }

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
