#!/usr/bin/env bash
# A gamepad, through each system's own way to one, and the unchanged game above it:
# - on Linux (x11, weston) SDL's game controllers: a stand-in libSDL2 first on LD_LIBRARY_PATH
#   (pads/sdl_stand_in.cpp) attaches SDL's own virtual pads, driven through a FIFO, and reads
#   back what is asked of their motors;
# - in Firefox its own gamepad test service, which feeds its real Gamepad API
#   (pads/page_pads_firefox.js);
# - in Chromium and WebKit, which cannot be given a pad, a stand-in navigator.getGamepads of the
#   check's own (pads/page_pads_stand_in.js), which every check's name then says.
# The moves of a game (moves.sh) are played with the pad's buttons in place of the keys.
# - under Wine, whose bus driver reaches the host's SDL, the same stand-in, read by the exe's
#   XInput.
# Usage: pads.sh DRIVER COILRUN PROBE [STAND_IN_DIR [what the driver needs...]], the stand-in's
# folder for Linux and Wine
DRIVER=$1
STAND_IN=${4:-}
here=$(dirname "$0")
case $DRIVER in
  # Under Wine, its bus driver reaches the host's SDL: the same stand-in gives the exe's XInput
  # its pads.
  x11 | weston | wine) PADS=sdl ;;
  firefox) PADS=firefox ;;
  *) PADS=stand_in ;;
esac
[[ $PADS == firefox ]] && export PAD_TEST_SERVICE=1
[[ $DRIVER == wine ]] && export COILRUN_WINE_PADS=1
source "$here/../lib/through_a_driver.sh" "$@"

# The desktop's own keys, for a move the pad's are not being asked about.
eval "keyboard_$(declare -f keys)"

# Each system's way in: pad_button N BUTTON 0|1 (BUTTON by its place on the standard layout),
# pad_stick N X Y (each from -1 to 1, down positive), plug_in xbox|plain, pull_out N, and what
# was asked of the pads' motors, a line each (rumbles_asked).
if [[ $PADS == sdl ]]; then
  [[ -f "$STAND_IN/libSDL2-2.0.so.0" ]] || { echo "FAIL - no stand-in SDL in $STAND_IN"; exit 1; }
  export LD_LIBRARY_PATH=$STAND_IN${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
  export PAD_FIFO=$WORK/pad.fifo PAD_RUMBLES=$WORK/rumbles
  mkfifo "$PAD_FIFO"
  # Held open both ways, so that neither end waits for the other.
  exec 9<>"$PAD_FIFO"
  pad() { echo "$*" >&9; }
  # SDL's numbers for a controller's buttons, as the stand-in's Xbox pad has them.
  declare -A BUTTON=([south]=0 [back]=4 [start]=6 [up]=11 [down]=12 [left]=13 [right]=14)
  pad_button() { pad button "$1" "${BUTTON[$2]}" "$3"; }
  pad_stick() {
    pad axis "$1" 0 "$(awk -v v="$2" 'BEGIN { printf "%d", v * 32767 }')"
    pad axis "$1" 1 "$(awk -v v="$3" 'BEGIN { printf "%d", v * 32767 }')"
  }
  pull_out() { pad detach "$1"; }
  attach() { pad attach "$1"; }
  # Timed by the stand-in itself, as a thumb times them.
  pad_moves() {
    local n=$1 button down ms lines=
    shift
    while (($#)); do
      button=$1 down=$2 ms=$3
      shift 3
      lines+="button $n ${BUTTON[$button]} $down"$'\n'
      ((ms == 0)) || lines+="wait $ms"$'\n'
    done
    printf '%s' "$lines" >&9
  }
  rumbles_asked() { cat "$PAD_RUMBLES" 2>/dev/null; }
  forget_rumbles() { : >"$PAD_RUMBLES"; }
  # SDL's low-frequency motor is the heavy one: shaken whole, the light one at 0.6; SDL stops
  # both once the cue's 400 ms are over.
  RUMBLE_AT_THE_END='^0 65535 39321$'
  RUMBLE_STOPPED='0 0 0'
else
  # The standard layout's numbers.
  declare -A BUTTON=([south]=0 [back]=8 [start]=9 [up]=12 [down]=13 [left]=14 [right]=15)
  HARNESS=$here/../pads/page_pads_$PADS.js
  # Its whole-line comments dropped, as the script is sent as one line.
  harness_up() { run_script "$(grep -v '^ *//' "$HARNESS") return 1" >/dev/null; }
  pads_js() { run_script "return padHarness.$1"; }
  pad_button() { pads_js "button($1, ${BUTTON[$2]}, $3)" >/dev/null; }
  pad_stick() { pads_js "axis($1, 0, $2)" >/dev/null; pads_js "axis($1, 1, $3)" >/dev/null; }
  pull_out() { pads_js "detach($1)" >/dev/null; }
  attach() { harness_up; pads_js "attach('$1')" >/dev/null; }
  # Timed by the page's own timers, as a thumb times them.
  pad_moves() {
    local n=$1 steps=
    shift
    while (($#)); do
      steps+="[${BUTTON[$1]}, $2, $3],"
      shift 3
    done
    run_script "var steps = [${steps%,}], n = $n;
      var next = function (i) {
        for (; i < steps.length; i++) {
          padHarness.button(n, steps[i][0], !!steps[i][1]);
          if (steps[i][2] > 0) { setTimeout(function () { next(i + 1); }, steps[i][2]); return; }
        }
      };
      next(0); return 1" >/dev/null
  }
  # One a line; the answer's value holds no comma, where WebDriver's answer is cut.
  rumbles_asked() { pads_js "rumbles()" | tr '|' '\n'; }
  forget_rumbles() { RUMBLES_BEFORE=$(pads_js "rumbles()"); }
  if [[ $PADS == firefox ]]; then
    # Firefox's pads pulse, at the stronger motor's strength, for the cue's 400 ms.
    RUMBLE_AT_THE_END='^1.00 400$'
  else
    RUMBLE_AT_THE_END='^dual-rumble 0.60 1.00 400$'
  fi
  # The engine stops a rumble by itself once its length is over.
  RUMBLE_STOPPED=
fi
STANDS_IN=
[[ $PADS == stand_in ]] && STANDS_IN=" (a stand-in navigator.getGamepads)"

# A pad plugged in, and the time a player takes to reach for it: the game opens it when it next
# reads its pads, and what a pad does before that is no one's.
plug_in() {
  attach "$1"
  sleep 0.3
  # Wine's bus driver starts SDL, and so the stand-in's pads, only once the exe first asks for
  # pads, and then tells the exe's XInput through Wine's own devices, at their pace.
  [[ $DRIVER != wine ]] || sleep 1.5
}

# The keys a move presses, as the pad $PAD's buttons: each pressed 40 ms after the one before,
# as a player's thumb goes from one to the next, held past the next time the game reads its
# pads, then let go.
PAD=0
button_for() {
  case $1 in
    space) echo start ;;
    Up) echo up ;;
    Down) echo down ;;
    Left) echo left ;;
    Right) echo right ;;
    s | S | shift+s) echo back ;;
    *) return 1 ;;
  esac
}
keys() {
  local key button moves=() last
  for key; do
    button=$(button_for "$key") || { echo "       no button of the pad plays $key"; return 1; }
    moves+=("$button" 1 40)
  done
  last=$((${#moves[@]} - 1))
  moves[last]=150
  for key; do
    moves+=("$(button_for "$key")" 0 0)
  done
  pad_moves "$PAD" "${moves[@]}"
  # Played out by the pad's own timer: the check goes on once the pad has let go.
  sleep "0.$((150 + 40 * ($# - 1)))"
}
press_south() {
  pad_button "$PAD" south 1
  sleep 0.15
  pad_button "$PAD" south 0
}

start_x_and_sound
DESKTOP=$DESKTOP_NAME
desktop_up 1 || { fail "the desktop came up" "$DESKTOP_NAME did not start"; finish; }
game_up || { fail "the game showed" "no picture of the game"; finish; }

# Each check's name says where its pads are a stand-in's.
retry_pad() { retry "$1$STANDS_IN" "${@:2}"; }
check_pad() { check "$1$STANDS_IN" "${@:2}"; }

# Attached once the game has started: a pad plugged in mid-game works at once.
plug_in xbox
retry_pad "a pad plugged in mid-game: Start, then its d-pad's Down turns the snake down" 3 \
  "$RACE_PRESS" turns_down
check_pad "its Left while heading right changes nothing" refuses_reversal

# The way the snake's head went between two looks a little more than a step apart: up, down,
# left or right, read from the cell it came to beside where it was; nothing when it stood.
head_went() {
  local before after
  before=$(cells)
  sleep 0.12
  after=$(cells)
  awk -v b="$before" -v a="$after" 'BEGIN {
    split(b, B, "\n"); rows = split(a, A, "\n"); columns = length(A[1])
    for (r = 1; r <= rows; r++) for (c = 1; c <= columns; c++) {
      if (substr(A[r], c, 1) != "S" || substr(B[r], c, 1) == "S") continue
      if (substr(B[(r + rows - 2) % rows + 1], c, 1) == "S") { print "down"; exit }
      if (substr(B[r % rows + 1], c, 1) == "S") { print "up"; exit }
      if (substr(B[r], (c + columns - 2) % columns + 1, 1) == "S") { print "right"; exit }
      if (substr(B[r], c % columns + 1, 1) == "S") { print "left"; exit }
    }
  }'
}
heading_is() { [[ "$(head_went)" == "$1" ]]; }

# Eight taps of $1 ms on the d-pad, Down and Right in turn, each at another moment of the tick:
# every one turns the snake, as a key's press would.
quick_taps_taken() {
  keyboard_keys space
  within 1.5 heading_is right || { echo "       the new game did not head right"; return 1; }
  local tap taken=0 button
  for tap in 1 2 3 4 5 6 7 8; do
    button=right
    ((tap % 2 == 0)) || button=down
    pad_moves "$PAD" "$button" 1 "$1" "$button" 0 0
    within 1.5 heading_is "$button" && taken=$((taken + 1))
    sleep "$(printf '0.%03d' $((tap * 37 % 100)))"
  done
  echo "       taps of $1 ms: $taken of 8 turned the snake"
  ((taken == 8))
}
for length in 25 40 60; do
  check_pad "quick taps of $length ms on the d-pad, at any moment of the tick, each turn the snake" \
    quick_taps_taken "$length"
done

# A thumb rolled from Left to Up within 15 ms, heading right: Left was no turn, Up is; the snake
# goes up, and on, never back into its neck.
a_rolled_thumb_turns_up() {
  keyboard_keys space
  within 1.5 heading_is right || { echo "       the new game did not head right"; return 1; }
  pad_moves "$PAD" left 1 15 up 1 120 left 0 0 up 0 0
  within 1.5 in_row 4 || { echo "       the snake never reached row 4: rows $(segment_rows)"; return 1; }
  sleep 0.5
  echo "       the snake in rows $(segment_rows), the banner's white $(banner_white)"
  [[ "$(banner_white)" == 0 ]] && has_drawn_a_snake
}
in_row() { [[ " $(segment_rows)" == *" $1 "* ]]; }
# shellcheck disable=SC2086
label_reads() { text_shown $SOUND_LABEL "(S)Sound: $1" $SOUND_BOX; }
sound_label_reads() {
  local reads
  for reads in ON OFF; do
    label_reads "$reads" && { echo "$reads"; return; }
  done
}
check_pad "Left then Up 15 ms apart, heading right, turns the snake up and the game goes on" \
  a_rolled_thumb_turns_up

# A tap of Back while the game-over cue holds the game: taken once the cue ends, as a key pressed
# then would be, the label reading "(S)Sound: OFF" under the banner.
tap_during_the_cue_counts() {
  [[ "$(sound_label_reads)" == ON ]] || keyboard_keys s
  keyboard_keys space
  sleep 0.15
  keyboard_keys Up Left
  # The game ends within a tick of the keys, and its cue holds it 400 ms from then.
  sleep 0.2
  pad_moves "$PAD" back 1 25 back 0 0
  within 2 game_over_banner_up || { echo "       no game over: the keys missed their tick"; return 1; }
  eventually label_reads OFF
  local reads
  reads=$(sound_label_reads)
  echo "       the sound label after the cue: ${reads:-neither}"
  keyboard_keys s
  [[ "$reads" == OFF ]]
}
retry_pad "a tap of Back during the game-over cue switches the sound once the cue ends" 3 \
  "$RACE_QUICK_TURN" tap_during_the_cue_counts

stick_turns_up() {
  keys space
  pad_stick "$PAD" 0 -0.9
  eventually off_row_5 || { echo "       the snake stayed in row 5"; pad_stick "$PAD" 0 0; return 1; }
  local tail_row
  tail_row=$(lower_end_row)
  sleep 0.3
  pad_stick "$PAD" 0 0
  echo "       its lower end from row $tail_row to row $(lower_end_row)"
  [[ "$(lower_end_row)" != "$tail_row" ]] && ! heading_down
}
retry_pad "its stick pushed up turns the snake up" 3 "$RACE_PRESS" stick_turns_up

# A game that has moved on: South leaves it going, Start puts the snake back at its start.
# The head's column of a snake that lies whole in row 5 heading right, food ahead of it or not.
head_in_row_5() { cells | sed -n 6p | awk 'match($0, /S+/) { print RSTART + RLENGTH - 1 }'; }
head_past() {
  local column
  column=$(head_in_row_5)
  [[ -n "$column" ]] && ((column >= $1))
}
south_in_play_does_nothing() {
  start_a_new_game || return 1
  eventually head_past 12 || return 1
  press_south
  local column
  column=$(head_in_row_5)
  echo "       South at column 12 or past: the head at column ${column:-none}"
  [[ -n "$column" ]] && ((column >= 13)) && [[ "$(segment_count)" -ge 3 ]]
}
retry_pad "South in play throws nothing away" 3 "$RACE_STEP" south_in_play_does_nothing
start_in_play_restarts() {
  keyboard_keys space
  eventually head_past 12 || return 1
  keys space
  local column rows
  column=$(head_in_row_5)
  rows=$(segment_rows)
  echo "       Start at column 12 or past: the head at column ${column:-none}, the snake in rows $rows"
  [[ -n "$column" && "$rows" == "5 " ]] && ((column <= 9))
}
retry_pad "Start in play starts a new game" 3 "$RACE_STEP" start_in_play_restarts
south_after_the_end_restarts() {
  game_over_until 1.5 game_over_banner_up || return 1
  press_south
  eventually no_banner_and_a_snake
}
no_banner_and_a_snake() { [[ "$(banner_white)" == 0 ]] && has_drawn_a_snake; }
retry_pad "South on the game-over board starts a new game" 3 "$RACE_QUICK_TURN" south_after_the_end_restarts

# S and Shift+S of the keys' check are both Back.
retry_pad "Back switches the label to \"(S)Sound: OFF\" and back" 3 "$RACE_PRESS" sound_label_toggles

# The game's end shakes the pad whole, its light motor at 0.6, for the 400 ms of its cue.
rumbled_and_stopped() {
  local lines
  lines=$(rumbles_asked)
  grep -q "$RUMBLE_AT_THE_END" <<<"$lines" &&
    { [[ -z "$RUMBLE_STOPPED" ]] || [[ "$(tail -1 <<<"$lines")" == "$RUMBLE_STOPPED" ]]; }
}
rumbles_at_the_end() {
  forget_rumbles
  game_over_until 1.5 game_over_banner_up || return 1
  eventually rumbled_and_stopped
  local shaken
  shaken=$(rumbles_asked | tr '\n' ',')
  echo "       asked of the pad's motors: $shaken"
  rumbled_and_stopped
}
retry_pad "the game's end shakes the pad for its cue, and then stops" 3 "$RACE_QUICK_TURN" rumbles_at_the_end

# A second pad, then the first pulled out mid-game: the game goes on, the second steers.
second_pad_steers_after_the_first_goes() {
  PAD=1
  start_a_new_game || return 1
  pull_out 0
  local before
  before=$(cells)
  sleep 0.3
  [[ "$(cells)" != "$before" ]] || { echo "       the game stopped"; return 1; }
  [[ -z "${GAME_PID:-}" ]] || kill -0 "$GAME_PID" || { echo "       the game ended"; return 1; }
  keys Down
  eventually off_row_5 && heading_down
}
plug_in xbox
retry_pad "a second pad steers, and goes on steering once the first is pulled out mid-game" 3 \
  "$RACE_PRESS" second_pad_steers_after_the_first_goes

# A pad mapped by no known layout steers by a best guess: on Linux by its hat, in a page by its
# first stick.
SDL_HAT_DOWN=4
plain_pad_steers() {
  keys space
  if [[ $PADS == sdl ]]; then
    pad hat 2 0 "$SDL_HAT_DOWN"
    sleep 0.15
    pad hat 2 0 0
  else
    pad_stick 2 0 0.9
    sleep 0.15
    pad_stick 2 0 0
  fi
  eventually off_row_5 && heading_down
}
plug_in plain
if [[ $DRIVER == wine ]]; then
  not_run "a pad of no known layout steers by a best guess" \
    "XInput reaches only pads of the Xbox layout, and the game reads no other kind on Windows"
elif [[ $PADS == sdl ]]; then
  retry_pad "a pad of no known layout steers by its hat" 3 "$RACE_PRESS" plain_pad_steers
else
  retry_pad "a pad of no known layout steers by its stick" 3 "$RACE_PRESS" plain_pad_steers
fi

# Another window given the focus: the pad is not the game's until the game has it again.
nothing_taken_without_the_focus() {
  keys space
  sleep 0.15
  xmessage -title elsewhere "another window" &
  local other other_pid=$!
  other=$(timeout 5 xdotool search --sync --name '^elsewhere$' | head -1)
  timeout 5 xdotool windowfocus --sync "$other" || { kill "$other_pid"; return 1; }
  keys Down
  sleep 0.3
  local rows
  rows=$(segment_rows)
  kill "$other_pid"
  # Back as a player brings it back; under Wine a click on it, which Windows counts as its
  # activation.
  timeout 5 xdotool windowfocus --sync "$WID"
  [[ $DRIVER != wine ]] || focus_picture
  echo "       with the focus elsewhere, the snake in rows $rows"
  [[ "$rows" == "5 " ]] || return 1
  keys Down
  eventually off_row_5 && heading_down
}
if [[ $DRIVER == x11 || $DRIVER == wine ]]; then
  retry_pad "while another window has the focus the pad steers nothing; once the game has it, it does" 3 \
    "$RACE_PRESS" nothing_taken_without_the_focus
elif [[ $PADS == sdl ]]; then
  not_run "the pad is not the game's while another window has the focus" \
    "$DESKTOP_NAME gives the focus to a window a click shows it, which no other client here has"
else
  not_run "the pad is not the page's while another window has the focus" \
    "the browser gives a page its pads only while it is shown, which a check cannot take from it here"
fi
# Chromium wakes a polling thread of its own hundreds of times a second while a page listens
# for pads: a hidden page stops listening, and the thread rests.
polling_switches() {
  local task sum=0
  for task in /proc/[0-9]*/task/*; do
    [[ "$(cat "$task/comm" 2>/dev/null)" == "Gamepad polling" ]] || continue
    sum=$((sum + $(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null || echo 0)))
  done
  echo "$sum"
}
polling_rate() {
  local before
  before=$(polling_switches)
  sleep 1
  echo $(($(polling_switches) - before))
}
seen_as() {
  run_script "Object.defineProperty(document, 'visibilityState', {value: '$1', configurable: true});
    document.dispatchEvent(new Event('visibilitychange')); return 1" >/dev/null
}
hidden_page_rests_the_polling() {
  local shown hidden again
  shown=$(polling_rate)
  seen_as hidden
  sleep 0.2
  hidden=$(polling_rate)
  seen_as visible
  sleep 0.2
  again=$(polling_rate)
  echo "       Chromium's gamepad polling thread woke $shown times a second shown, $hidden hidden, $again shown again"
  ((shown >= 50 && hidden <= 5 && again >= 50))
}
if [[ $DRIVER == web ]]; then
  retry "a hidden page stops listening for pads, and Chromium's polling thread rests" 3 \
    "$RACE_RESUMED" hidden_page_rests_the_polling
fi

# Pulled out while the page was hidden: once it is shown again the pad is gone, and the page
# reads no pads at its frames, waking as seldom as with none ever plugged in.
counted() {
  run_script "if (!Toolkit.counts) {
      Toolkit.counts = { looks: 0, steps: 0 };
      var look = Toolkit.lookAtPads, step = Toolkit.stepNow;
      Toolkit.lookAtPads = function () { Toolkit.counts.looks++; look.call(Toolkit); };
      Toolkit.stepNow = function () { Toolkit.counts.steps++; step.call(Toolkit); };
    }
    return Toolkit.counts.looks + ' ' + Toolkit.counts.steps"
}
# Looks at the pads and steps of the loop in a second: "LOOKS STEPS".
a_seconds_wakes() {
  local looks steps later_looks later_steps
  read -r looks steps <<<"$(counted)"
  sleep 1
  read -r later_looks later_steps <<<"$(counted)"
  echo "$((later_looks - looks)) $((later_steps - steps))"
}
pads_gone_while_hidden_are_forgotten() {
  local with without known
  with=$(a_seconds_wakes)
  seen_as hidden
  pull_out 1
  pull_out 2
  seen_as visible
  known=$(run_script "return Object.keys(Toolkit.padsKnown).length")
  without=$(a_seconds_wakes)
  echo "       pads known once shown again: $known; in a second, looks at the pads and steps: ${with/ / and } with pads, ${without/ / and } once they were gone"
  [[ $known == 0 ]] && ((${with% *} >= 20 && ${without% *} == 0 && ${without#* } <= 12))
}
if [[ $PADS != sdl ]]; then
  check_pad "pads pulled out while the page was hidden are gone once it is shown, and no longer read" \
    pads_gone_while_hidden_are_forgotten
fi

# Without pads to be had the keys play on: where SDL's joysticks cannot start, one line says
# so; where Windows has no XInput, nothing is said, as there is no pad to say it of.
keys_play_without_pads() {
  end_game
  export "$1=1"
  game_up
  local up=$?
  unset "$1"
  ((up == 0)) || return 1
  # The pad still plugged in is out of the game's reach.
  keyboard_keys space
  sleep 0.2
  PAD=1 keys Down
  sleep 0.4
  [[ "$(segment_rows)" == "5 " ]] || { echo "       a pad steered"; return 1; }
  keyboard_keys Down
  eventually off_row_5 || { echo "       the keys did not steer"; return 1; }
  local said
  said=$(grep -c 'gamepad' "$WORK/game.log")
  echo "       said of gamepads: $(grep 'gamepad' "$WORK/game.log" || echo nothing)"
  [[ $said == "$SAID_WITHOUT_PADS" ]]
}
if [[ $PADS == sdl && $DRIVER != wine ]]; then
  SAID_WITHOUT_PADS=1
  retry_pad "where SDL's joysticks cannot start, one line says so and the keys play on" 3 \
    "$RACE_PRESS" keys_play_without_pads PAD_REFUSE
elif [[ $DRIVER == wine ]]; then
  SAID_WITHOUT_PADS=0
  retry_pad "without XInput the keys play on, and nothing is said" 3 "$RACE_PRESS" \
    keys_play_without_pads COILRUN_WINE_NO_XINPUT
fi
end_game
finish
