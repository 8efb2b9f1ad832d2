# What the pads' suite (suites/pads.sh) asks of quick presses, and of a page's pads while it is
# hidden, on the verbs of lib/pad_ways.sh and the readings of look.sh.

# The way the snake's head went between a look and the next picture: up, down, left or right,
# read from the cell it came to beside where it was; nothing when it stood.
head_went() {
  local before after
  before=$(cells)
  within 1 picture_changed_from "$before"
  after=$SEEN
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

# A thumb rolled from Left to Up within 15 ms, heading right: Left was no turn, Up is; the snake
# goes up, and on, never back into its neck.
a_rolled_thumb_turns_up() {
  keyboard_keys space
  within 1.5 heading_is right || { echo "       the new game did not head right"; return 1; }
  pad_moves "$PAD" left 1 15 up 1 120 left 0 0 up 0 0
  within 1.5 in_row 4 || { echo "       the snake never reached row 4: rows $(segment_rows)"; return 1; }
  steps_seen 4 || { echo "       the snake stood still"; return 1; }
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
# A tap of Back while the game-over cue holds the game: taken once the cue ends, as a key pressed
# then would be, the label reading "(S)Sound: OFF" under the banner.
tap_during_the_cue_counts() {
  # Switched on only where it reads off: a label the food covers says nothing of the sound.
  [[ "$(sound_label_reads)" != OFF ]] || keyboard_keys s
  local shaken
  shaken=$(end_rumbles)
  keyboard_keys space
  keyboard_keys Up Left
  # The cue holds the game 400 ms from the moment it shakes the pad.
  within 1 end_rumbles_past "$shaken" || { echo "       no game over: the keys missed their tick"; return 2; }
  pad_moves "$PAD" back 1 25 back 0 0
  within 2 game_over_banner_up || { echo "       no game over: the keys missed their tick"; return 1; }
  eventually label_reads OFF
  local reads
  reads=$(sound_label_reads)
  echo "       the sound label after the cue: ${reads:-neither}"
  keyboard_keys s
  [[ "$reads" == OFF ]]
}

# How many times the pad was shaken as at the game's end.
end_rumbles() { rumbles_asked | grep -c "$RUMBLE_AT_THE_END"; }
end_rumbles_past() { (($(end_rumbles) > $1)); }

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
  # What is asked: the thread rests within 0.2 s, and wakes again as soon once shown.
  sleep 0.2
  hidden=$(polling_rate)
  seen_as visible
  sleep 0.2
  again=$(polling_rate)
  echo "       Chromium's gamepad polling thread woke $shown times a second shown, $hidden hidden, $again shown again"
  ((shown >= 50 && hidden <= 5 && again >= 50))
}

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
  # The steps are the ticks' either way; a busy machine bunches a few, hence the room.
  [[ $known == 0 ]] && ((${with% *} >= 20 && ${without% *} == 0 && ${without#* } <= ${with#* } + 5))
}
