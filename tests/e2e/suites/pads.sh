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

source "$here/../lib/pad_ways.sh"
source "$here/../lib/pad_checks.sh"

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

# Quick presses, as a player makes them (pad_checks.sh): taps of a few hundredths of a second at
# any moment of the tick, a thumb rolled over the d-pad, a tap while the cue holds the game.
for length in 25 40 60; do
  check_pad "quick taps of $length ms on the d-pad, at any moment of the tick, each turn the snake" \
    quick_taps_taken "$length"
done
check_pad "Left then Up 15 ms apart, heading right, turns the snake up and the game goes on" \
  a_rolled_thumb_turns_up

# A game over on a pad: Up, then Left 25 ms later as a quick thumb presses them, must land
# within one tick, which they miss about one time in four. Six tries, each recorded, miss all
# six about once in 4,000.
retry_pad "a tap of Back during the game-over cue switches the sound once the cue ends" 6 \
  "$RACE_QUICK_TURN" tap_during_the_cue_counts


stick_turns_up() {
  start_a_new_game || return 1
  pad_stick "$PAD" 0 -0.9
  eventually off_row_5 || { echo "       the snake stayed in row 5"; pad_stick "$PAD" 0 0; return 1; }
  local tail_row
  tail_row=$(lower_end_row)
  within 0.3 lower_end_left "$tail_row"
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
  [[ -n "$column" ]] && ((column >= 13)) && [[ "$(segment_count)" -ge 3 ]] || return 1
  taken_after_it keys Down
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
retry_pad "South on the game-over board starts a new game" 6 "$RACE_QUICK_TURN" south_after_the_end_restarts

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
retry_pad "the game's end shakes the pad for its cue, and then stops" 6 "$RACE_QUICK_TURN" rumbles_at_the_end

# A second pad, then the first pulled out mid-game: the game goes on, the second steers.
second_pad_steers_after_the_first_goes() {
  PAD=1
  start_a_new_game || return 1
  pull_out 0
  local before
  before=$(cells)
  within 0.3 picture_changed_from "$before" || { echo "       the game stopped"; return 1; }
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
  start_a_new_game || return 1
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
  start_a_new_game || return 1
  xmessage -title elsewhere "another window" &
  local other other_pid=$!
  other=$(timeout 5 xdotool search --sync --name '^elsewhere$' | head -1)
  timeout 5 xdotool windowfocus --sync "$other" || { kill "$other_pid"; return 1; }
  keys Down
  steps_seen 2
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
if [[ $DRIVER == web ]]; then
  retry "a hidden page stops listening for pads, and Chromium's polling thread rests" 3 \
    "$RACE_RESUMED" hidden_page_rests_the_polling
fi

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
  # A pad plugged in, as the player's is, and out of the game's reach: given as long as a game
  # takes to open a pad it can reach, it is not opened. Under Wine its bus opens it, and the
  # exe is given the time Wine takes to tell it of a pad. The stand-in numbers its pads anew
  # with each game on Linux and goes on under Wine's bus: Down is pressed on every number the
  # pad may have.
  local before
  before=$(pads_opened)
  attach xbox
  PADS_PLUGGED=$((PADS_PLUGGED + 1))
  if [[ $DRIVER == wine ]]; then
    sleep 3
  elif within 3 opened_more_than "$before"; then
    echo "       the game opened the pad"
    return 1
  fi
  keyboard_keys space
  local n
  for ((n = 0; n < PADS_PLUGGED; n++)); do PAD=$n keys Down; done
  steps_seen 2 || { echo "       the snake stood still"; return 1; }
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
