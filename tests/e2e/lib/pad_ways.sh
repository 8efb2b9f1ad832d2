# Each system's way to a pad, for the pads' suite (suites/pads.sh), which sets PADS (sdl,
# firefox or stand_in), DRIVER and STAND_IN and sources this after through_a_driver.sh.
# Each system's way in: pad_button N BUTTON 0|1 (BUTTON by its place on the standard layout),
# pad_stick N X Y (each from -1 to 1, down positive), plug_in xbox|plain, pull_out N, and what
# was asked of the pads' motors, a line each (rumbles_asked).
if [[ $PADS == sdl ]]; then
  # The private session's stand-in pad, driven on descriptor 9.
  session_stand_in_pad "$STAND_IN" "$WORK" || { echo "FAIL - no stand-in SDL in $STAND_IN"; exit 1; }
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
  # How many times a pad was opened by the program (or, under Wine, by its bus driver).
  pads_opened() { lines_in "$PAD_OPENS"; }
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
    printf '%splayed\n' "$lines" >&9
  }
  # How many sets of moves the stand-in has played out to their end.
  moves_played() { lines_in "$PAD_PLAYED"; }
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
        window.padMovesPlayed = (window.padMovesPlayed || 0) + 1;
      };
      next(0); return 1" >/dev/null
  }
  moves_played() { run_script "return window.padMovesPlayed || 0"; }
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

# A pad plugged in, and the time a player takes to reach for it: what a pad does before the
# game has opened it is no one's, so the check goes on once the game has.
# A page is told of a pad at its first press, as the engines tell of pads to a page, and has
# nothing to open: its first press is the page's.
opened_more_than() { (($(pads_opened) > $1)); }
PADS_PLUGGED=0
plug_in() {
  local before n=$PADS_PLUGGED
  PADS_PLUGGED=$((n + 1))
  [[ $PADS == sdl ]] || { attach "$1"; return; }
  before=$(pads_opened)
  attach "$1"
  within 3 opened_more_than "$before" || echo "       the pad was not opened within 3 s"
  # Under Wine the one who opens it is Wine's bus driver, which starts SDL, and so the
  # stand-in's pads, only once the exe first asks for pads; it then tells the exe's XInput
  # through Wine's own devices, later. The exe is seen to have it once it takes its presses.
  # XInput reaches only pads of the Xbox layout.
  [[ $DRIVER != wine || $1 != xbox ]] || takes_presses_of "$n" ||
    echo "       the exe took no press of the pad within 5 s"
}
# Back held on pad $1 until the sound label flips, then let go, twice: the game reads the pad,
# and its sound is as it was. A pad read by its state is held until read, as a thumb holds it.
label_other_than() {
  local reads
  reads=$(sound_label_reads)
  [[ -n "$reads" && "$reads" != "$1" ]]
}
back_held_until_the_label_flips() {
  local was
  was=$(sound_label_reads)
  [[ -n "$was" ]] || return 1
  pad_button "$1" back 1
  within 5 label_other_than "$was"
  local flipped=$?
  pad_button "$1" back 0
  return $flipped
}
takes_presses_of() { back_held_until_the_label_flips "$1" && back_held_until_the_label_flips "$1"; }

# The keys a move presses, as the pad $PAD's buttons: each pressed 25 ms after the one before,
# as a quick thumb goes from one to the next (more than a frame apart, so that a page reads
# them in turn), held past the next time the game reads its pads, then let go.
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
    moves+=("$button" 1 25)
  done
  last=$((${#moves[@]} - 1))
  moves[last]=150
  for key; do
    moves+=("$(button_for "$key")" 0 0)
  done
  local before
  before=$(moves_played)
  pad_moves "$PAD" "${moves[@]}"
  # Played out by the pad's own timer: the check goes on once the pad has let go.
  within 2 played_more_than "$before" || echo "       the pad's moves were not played out within 2 s"
}
played_more_than() { (($(moves_played) > $1)); }
press_south() {
  pad_button "$PAD" south 1
  sleep 0.15
  pad_button "$PAD" south 0
}
