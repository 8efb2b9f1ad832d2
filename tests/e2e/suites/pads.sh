#!/usr/bin/env bash
# A gamepad on a Linux desktop, through SDL's game controllers as the unchanged game reaches
# them: a stand-in libSDL2 first on LD_LIBRARY_PATH (pads/sdl_stand_in.cpp) attaches SDL's own
# virtual pads, driven through a FIFO, and reads back what is asked of their motors. The moves
# of a game (moves.sh) are played with the pad's buttons in place of the keys.
# Usage: pads.sh DRIVER COILRUN PROBE STAND_IN_DIR
DRIVER=$1
STAND_IN=$4
here=$(dirname "$0")
source "$here/../lib/harness.sh" "$2" "$3"
source "$here/../lib/look.sh"
source "$here/../lib/moves.sh"
source "$here/../lib/pulse.sh"
source "$here/../drivers/base.sh"
source "$here/../drivers/$DRIVER.sh"
source "$here/../lib/checks.sh"
tear_down_with end_game
tear_down_with desktop_down
tear_down_with stop_sound_server

[[ -f "$STAND_IN/libSDL2-2.0.so.0" ]] || { echo "FAIL - no stand-in SDL in $STAND_IN"; exit 1; }
export LD_LIBRARY_PATH=$STAND_IN${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
export PAD_FIFO=$WORK/pad.fifo PAD_RUMBLES=$WORK/rumbles
mkfifo "$PAD_FIFO"
# Held open both ways, so that neither end waits for the other.
exec 9<>"$PAD_FIFO"
pad() { echo "$*" >&9; }
# A pad plugged in, and the time a player takes to reach for it: the game opens it when it next
# reads its pads, and what a pad does before that is no one's.
plug_in() {
  pad attach "$1"
  sleep 0.3
}

# The desktop's own keys, for a move the pad's are not being asked about.
eval "keyboard_$(declare -f keys)"

# The stand-in's Xbox 360 pad, by SDL's numbers for a controller's buttons.
A=0 BACK=4 START=6 DPAD_UP=11 DPAD_DOWN=12 DPAD_LEFT=13 DPAD_RIGHT=14
button_for() {
  case $1 in
    space) echo $START ;;
    Up) echo $DPAD_UP ;;
    Down) echo $DPAD_DOWN ;;
    Left) echo $DPAD_LEFT ;;
    Right) echo $DPAD_RIGHT ;;
    s | S | shift+s) echo $BACK ;;
    *) return 1 ;;
  esac
}
# The keys a move presses, as the pad $PAD's buttons: all down together, held past the next
# time the game reads its pads, then let go. SDL hands over presses that came together in its
# buttons' order, which is Up before Left, as a quick turn wants.
PAD=0
keys() {
  local key button buttons=()
  for key; do
    button=$(button_for "$key") || { echo "       no button of the pad plays $key"; return 1; }
    buttons+=("$button")
  done
  for button in "${buttons[@]}"; do pad button "$PAD" "$button" 1; done
  sleep 0.15
  for button in "${buttons[@]}"; do pad button "$PAD" "$button" 0; done
}
press_south() {
  pad button "$PAD" $A 1
  sleep 0.15
  pad button "$PAD" $A 0
}

start_x
start_sound_server || exit 1
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
unset SDL_AUDIODRIVER
DESKTOP=$DESKTOP_NAME
desktop_up 1 || { fail "the desktop came up" "$DESKTOP_NAME did not start"; finish; }
game_up || { fail "the game showed" "no picture of the game"; finish; }

# Attached once the game has started: a pad plugged in mid-game works at once.
plug_in xbox
retry "a pad plugged in mid-game: Start, then its d-pad's Down turns the snake down" 3 \
  "$RACE_PRESS" turns_down
check "its Left while heading right changes nothing" refuses_reversal

stick_turns_up() {
  keys space
  pad axis "$PAD" 1 -30000
  eventually off_row_5 || { echo "       the snake stayed in row 5"; pad axis "$PAD" 1 0; return 1; }
  local tail_row
  tail_row=$(lower_end_row)
  sleep 0.3
  pad axis "$PAD" 1 0
  echo "       its lower end from row $tail_row to row $(lower_end_row)"
  [[ "$(lower_end_row)" != "$tail_row" ]] && ! heading_down
}
retry "its stick pushed up turns the snake up" 3 "$RACE_PRESS" stick_turns_up

# A game that has moved on: South leaves it going, Start puts the snake back at its start.
head_past() {
  local column
  column=$(cells | head_column)
  [[ -n "$column" ]] && ((column >= $1))
}
south_in_play_does_nothing() {
  start_a_new_game || return 1
  eventually head_past 12 || return 1
  press_south
  local column
  column=$(cells | head_column)
  echo "       South at column 12 or past: the head at column ${column:-none}"
  [[ -n "$column" ]] && ((column >= 13)) && [[ "$(segment_count)" -ge 3 ]]
}
retry "South in play throws nothing away" 3 "$RACE_STEP" south_in_play_does_nothing
start_in_play_restarts() {
  keyboard_keys space
  eventually head_past 12 || return 1
  keys space
  local column rows
  column=$(cells | head_column)
  rows=$(segment_rows)
  echo "       Start at column 12 or past: the head at column ${column:-none}, the snake in rows $rows"
  [[ -n "$column" && "$rows" == "5 " ]] && ((column <= 9))
}
retry "Start in play starts a new game" 3 "$RACE_STEP" start_in_play_restarts
south_after_the_end_restarts() {
  game_over_until 1.5 game_over_banner_up || return 1
  press_south
  eventually no_banner_and_a_snake
}
no_banner_and_a_snake() { [[ "$(banner_white)" == 0 ]] && has_drawn_a_snake; }
retry "South on the game-over board starts a new game" 3 "$RACE_QUICK_TURN" south_after_the_end_restarts

# S and Shift+S of the keys' check are both Back.
retry "Back switches the label to \"(S)Sound: OFF\" and back" 3 "$RACE_PRESS" sound_label_toggles

# SDL's low-frequency motor is the heavy one: the game's end shakes it whole, the light one at
# 0.6, for the 400 ms of its cue, after which SDL stops both.
rumbled_and_stopped() {
  local lines
  lines=$(cat "$PAD_RUMBLES" 2>/dev/null)
  grep -q '^0 65535 39321$' <<<"$lines" && [[ "$(tail -1 <<<"$lines")" == "0 0 0" ]]
}
rumbles_at_the_end() {
  : >"$PAD_RUMBLES"
  game_over_until 1.5 game_over_banner_up || return 1
  eventually rumbled_and_stopped
  local shaken
  shaken=$(tr '\n' ',' <"$PAD_RUMBLES")
  echo "       asked of the pad's motors: $shaken"
  rumbled_and_stopped
}
retry "the game's end shakes the pad for its cue, and then stops" 3 "$RACE_QUICK_TURN" rumbles_at_the_end

# A second pad, then the first pulled out mid-game: the game goes on, the second steers.
second_pad_steers_after_the_first_goes() {
  PAD=1
  start_a_new_game || return 1
  pad detach 0
  local before
  before=$(cells)
  sleep 0.3
  [[ "$(cells)" != "$before" ]] || { echo "       the game stopped"; return 1; }
  kill -0 "$GAME_PID" || { echo "       the game ended"; return 1; }
  keys Down
  eventually off_row_5 && heading_down
}
plug_in xbox
retry "a second pad steers, and goes on steering once the first is pulled out mid-game" 3 \
  "$RACE_PRESS" second_pad_steers_after_the_first_goes

# A pad SDL knows no layout for steers by its hat.
SDL_HAT_DOWN=4
plain_pad_steers() {
  keys space
  pad hat 2 0 "$SDL_HAT_DOWN"
  sleep 0.15
  pad hat 2 0 0
  eventually off_row_5 && heading_down
}
plug_in plain
retry "a pad of no known layout steers by its hat" 3 "$RACE_PRESS" plain_pad_steers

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
  timeout 5 xdotool windowfocus --sync "$WID"
  kill "$other_pid"
  echo "       with the focus elsewhere, the snake in rows $rows"
  [[ "$rows" == "5 " ]] || return 1
  keys Down
  eventually off_row_5 && heading_down
}
if [[ $DRIVER == x11 ]]; then
  retry "while another window has the focus the pad steers nothing; once the game has it, it does" 3 \
    "$RACE_PRESS" nothing_taken_without_the_focus
else
  not_run "the pad is not the game's while another window has the focus" \
    "$DESKTOP_NAME gives the focus to a window a click shows it, which no other client here has"
fi
end_game
finish
