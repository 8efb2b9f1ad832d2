# The drivers' contract: every verb that the shared checks (checks.sh) and the moves of a game
# (moves.sh) call on a desktop, each with its default here, or, where a driver must give its
# own, one that fails saying which driver left it out; and the helpers the drivers share. A
# driver is sourced after this file and says only what differs.
#
# What every driver gives:
#   DESKTOP_NAME, SCALES      its name, and the scales it is checked at, all checks at the first
#   desktop_up SCALE          the desktop at that scale
#   game_up                   the game started on it, its picture found (WID, PROBE_AREA) and
#                             given the keyboard; fails when it does not show
#   keys KEY...               presses, named as xdotool names them ("space", "shift+s")
#   game_title                the title the window was given
#   ask_to_close              as a player closes a window there; PAGE_CLOSES=0 where nothing can
# What a driver may give, with its default:
#   NEEDS_X=1                 0: neither the desktop nor its pictures need the private X server
#   desktop_down              nothing to stop
#   pause_desktop, resume_desktop
#                             fail: the desktop's server stopped as a server that hangs is, and
#                             let go again
#   hold_key KEY SECONDS      fails: a desktop whose driver cannot hold a key down says so
#   picture_source            the window $WID, where the probe reads the picture (look.sh)
#   picture_box_of "X Y W H"  where the picture lies, given the box of its background the probe
#                             found: that box
#   focus_picture             a click inside the picture, near its far corner
#   text_shown X Y POINTS TEXT X1 Y1 X2 Y2
#                             the box's pixels are the game's painting of that text as Linux
#                             paints it (the probe's)
#   end_game                  stop_game: the game stopped, noted when it does not end cleanly
#   start_and_end_without_a_display
#                             the game started where there is no display, for the baseline
#   PIECES_MAY_BE_THE_DESKTOPS   why the desktop's own sound path may break a tone: unset
#   CUES_IN_ORDER_ONLY        why the cues can be asked only to be heard in order, at their
#                             pitches, where the desktop's sound path blends their seams: unset
# What a page's driver gives for touch, each failing by default (touch.sh):
#   SCROLL_AND_ZOOM_UNTRIED   why the page cannot be made to scroll or zoom there: unset
#   TAP_WAKING_UNTRIED        why a tap there cannot tell whether a finger wakes the sound: unset
#   safe_area TOP BOTTOM      a phone's safe areas, in CSS pixels; fails where the engine cannot
#                             be given them
#   phone WIDTH HEIGHT        the page shown on a screen of that many CSS pixels (or as near as
#                             the engine comes), by touch where the engine can (TOUCH_KIND says
#                             what its pointers arrive as); PHONE_CANVAS the canvas's device
#                             pixels there, "WIDTH HEIGHT"
#   turn_phone WIDTH HEIGHT   the same page, the screen turned
#   finger_down X Y, finger_to X Y, finger_up
#                             one finger (or whatever the engine sends) at CSS pixels of the page
#   swipe X Y [X Y]...        one finger down at the first point, on through the rest and up, as
#                             quickly as a finger does it
#   pinch X Y                 two fingers spread apart about a point, where the engine can
# Sourced after harness.sh and look.sh.

NEEDS_X=1
PAGE_CLOSES=1
unset PIECES_MAY_BE_THE_DESKTOPS CUES_IN_ORDER_ONLY SCROLL_AND_ZOOM_UNTRIED TAP_WAKING_UNTRIED

# A verb only the driver can give: until it does, a call fails and says which.
not_given() {
  echo "       the ${DESKTOP_NAME:-desktop}'s driver gives no ${FUNCNAME[1]}"
  return 1
}
desktop_up() { not_given; }
game_up() { not_given; }
keys() { not_given; }
game_title() { not_given; }
ask_to_close() { not_given; }
pause_desktop() { not_given; }
resume_desktop() { not_given; }
phone() { not_given; }
turn_phone() { not_given; }
finger_down() { not_given; }
finger_to() { not_given; }
finger_up() { not_given; }
swipe() { not_given; }
pinch() { not_given; }
safe_area() { not_given; }
TOUCH_KIND=

desktop_down() { :; }
hold_key() { echo "       ${DESKTOP_NAME:-this desktop}'s driver cannot hold a key down"; return 1; }
picture_source() { echo "$WID"; }
picture_box_of() { echo "$1"; }
focus_picture() {
  area
  PROBE_AREA= xdotool mousemove --window "$WID" $((AREA_X + AREA_W - 5)) $((AREA_Y + AREA_H - 5)) click 1
  within 2 focus_taken || echo "       the game was not given the keyboard within 2 s"
}
# The desktop has given the game its keyboard: X's focus is on the game's window.
focus_taken() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$WID" ]]; }
text_shown() { probe "$(picture_source)" text "$@" >/dev/null; }
end_game() { stop_game; }
start_and_end_without_a_display() { env DISPLAY= WAYLAND_DISPLAY= "$COILRUN"; }

# The helpers the drivers share.

# The private X server every desktop but the page is played in: Xvfb, the compositors nested in
# it, their output an X window the probe reads.
start_x() {
  require_tools Xvfb xdotool xwininfo
  if ! session_start_x "$WORK" "2000x1500x${E2E_DEPTH:-24}" -noreset; then
    XVFB_PID=$SESSION_X_PID
    echo "e2e: the X server did not start:"
    sed 's/^/    /' "$WORK/xvfb.log"
    exit 1
  fi
  XVFB_PID=$SESSION_X_PID
  # A sound device that plays in real time, so cues hold the game as they would for a player.
  export SDL_AUDIODRIVER=${E2E_AUDIODRIVER:-dummy}
}

# Keys as the private X server takes them, for the desktops it hosts (X11, the compositors
# nested in it, Wine): xdotool's names.
keys_into_x() { xdotool key --delay 0 "$@"; }
hold_key_in_x() { xdotool keydown "$1" && sleep "$2" && xdotool keyup "$1"; }

# A runtime folder, as a session gives one: made, and only its owner's.   runtime_folder PATH
runtime_folder() {
  mkdir -p "$1"
  chmod 700 "$1"
}

# A TCP port of 127.0.0.1 that nothing listens on: below the range the kernel takes ports of
# outgoing connections from (32768 up), where a browser's own connections can take one at any
# moment, and found free by binding it.
free_port() {
  python3 -c '
import random, socket
while True:
    port = random.randrange(20000, 32768)
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            continue
    print(port)
    break'
}

# Starts a program in the background, its output in $WORK/NAME.log; LAUNCHED is its process
# id.   launch NAME COMMAND...
LAUNCHED=
launch() {
  local name=$1
  shift
  "$@" >"$WORK/$name.log" 2>&1 &
  LAUNCHED=$!
}
# Waits up to SECONDS for CONDITION, which tells that the program launched as NAME is up; says
# what it last wrote when it does not come.   came_up NAME SECONDS CONDITION...
came_up() {
  local name=$1 seconds=$2
  shift 2
  within "$seconds" "$@" && return 0
  echo "       $name did not come up within $seconds s:"
  tail -n 5 "$WORK/$name.log" 2>/dev/null | sed 's/^/       | /'
  return 1
}

# Asks a process to end with SIGTERM, or the signal given, and waits for it up to SECONDS (5
# unless given); one that is still there then is killed. STOPPED_STATUS is its exit status, or
# "killed, still running N s after it was asked to end".   stop_process PID [SECONDS [SIGNAL]]
STOPPED_STATUS=
stop_process() {
  local pid=$1 seconds=${2:-5} signal=${3:-TERM}
  STOPPED_STATUS=0
  [[ -n "$pid" ]] || return 0
  kill -"$signal" "$pid" 2>/dev/null || true
  if ! within "$seconds" process_gone "$pid"; then
    kill -CONT "$pid" 2>/dev/null || true
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    STOPPED_STATUS="killed, still running $seconds s after it was asked to end"
    return 0
  fi
  wait "$pid" 2>/dev/null || STOPPED_STATUS=$?
  # 127: the process had been waited for already.
  [[ "$STOPPED_STATUS" != 127 ]] || STOPPED_STATUS=0
}

# A game stopped while it played that did not end as a player's SIGTERM ends one, with status
# 0 (a crash, a sanitizer's report, a game that hung) is noted in UNCLEAN, which fails the suite
# at its end.
note_unclean_end() {
  [[ "$1" == 0 ]] || UNCLEAN+=("status $1: $(tail -c 600 "$WORK/game.log" 2>/dev/null | tr '\n' ' ')")
}
stop_game() {
  [[ -n "$GAME_PID" ]] || return 0
  POLL=0.01 stop_process "$GAME_PID" 5
  note_unclean_end "$STOPPED_STATUS"
  GAME_PID=
}

# Whether the box of the picture last looked at (SHOT, as picture_source gave it) is the same
# as a painting of the same size (PAINTED, a PPM or PNG).   pictures_alike SHOT PAINTED X1 Y1 X2 Y2
pictures_alike() { probe "$1" like "$2" "${@:3}" >/dev/null; }

# A program the suite runs as another user reads only what that user may: a copy of the game
# in a folder of that user's, whatever the mode of the folders the checkout lies in, and the
# sanitizers' suppressions beside it. Sets COILRUN, and LSAN_OPTIONS where it names them.
#   game_copied_for USER FOLDER
game_copied_for() {
  local user=$1 folder=$2 suppressions
  mkdir -p "$folder"
  cp "$COILRUN" "$folder/coilrun"
  COILRUN=$folder/coilrun
  # The field "suppressions=", not "print_suppressions=".
  suppressions=$(tr ':' '\n' <<<"${LSAN_OPTIONS:-}" | sed -n 's/^suppressions=//p')
  if [[ -n "$suppressions" && -f "$suppressions" ]]; then
    cp "$suppressions" "$folder/lsan.supp"
    LSAN_OPTIONS=${LSAN_OPTIONS//"$suppressions"/"$folder/lsan.supp"}
    export LSAN_OPTIONS
  fi
  chown -R "$user" "$folder"
}
