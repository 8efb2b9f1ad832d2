# The one way a check is tried again, with the race it names. Sourced by harness.sh.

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
RACE_FINGER="a finger's moves reach the page through the browser's own input queue, at its pace"
RACE_LAID_OUT="the browser lays the page out at a new viewport at its own pace"
RACE_RESUMED="the browser resumes a page's frames at its own pace once it is seen"
RACE_QUICK_STROKE="the stroke's two legs have to land within one tick"
RACE_PIECES="a cue may be heard in pieces, where the summary says why"
RACE_EAT_THEN_TURN="food is laid at random, Up and Left have to land within one tick, and $RACE_PIECES"
RETRIED=()
# Games that did not end cleanly when stopped (drivers/base.sh notes them).
UNCLEAN=()
# Inside a check that retry tries again, until_brought_about makes no tries of its own: the
# check's tries are the only ones, each recorded, none hidden inside another.
IN_A_RETRY=0
retry() {
  local name=$1 tries=$2 race=$3 try
  shift 3
  RUNNING_CHECK=$(on_desktop "$name")
  for try in $(seq "$tries"); do
    if IN_A_RETRY=1 "$@"; then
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
# what it then looked at was wrong. Inside a retry, once, answering 2 as a failure of that try.
# Every try past the first is noted, with the race $2 names, for the summary.
#   until_brought_about TRIES RACE CHECK...
until_brought_about() {
  local tries=$1 race=$2 status try
  shift 2
  ((IN_A_RETRY == 0)) || tries=1
  for try in $(seq "$tries"); do
    status=0
    "$@" || status=$?
    if ((status != 2)); then
      ((try == 1)) || RETRIED+=("$RUNNING_CHECK: $try tries ($race)")
      return "$status"
    fi
  done
  ((tries == 1)) || RETRIED+=("$RUNNING_CHECK: $tries tries, none brought it about ($race)")
  return 1
}

# A build with AddressSanitizer, whose allocator keeps freed memory a while on purpose.
sanitized() { grep -qa __asan_init "$COILRUN"; }
# What a check that heard a cue in pieces answers: in a player's build on a desktop whose sound
# path is the game's own, a failure; under the sanitizers, which slow the audio thread and
# SDL's own past a sound card's pace, beside a busy core, another try (2), said so in the
# summary; the same where the driver says the desktop's own sound path may break a tone on a
# busy machine (PIECES_MAY_BE_THE_DESKTOPS: why).
cue_in_pieces() {
  local why=
  if sanitized; then
    why="under the sanitizers"
  elif [[ -n "${PIECES_MAY_BE_THE_DESKTOPS:-}" ]]; then
    why=$PIECES_MAY_BE_THE_DESKTOPS
  else
    return 1
  fi
  echo "       heard in pieces $why: tried again"
  RETRIED+=("a cue heard in pieces $why")
  return 2
}
