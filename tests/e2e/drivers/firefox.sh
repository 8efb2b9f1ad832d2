# The page in Firefox (Gecko), headless: Firefox speaks WebDriver BiDi itself, and the harness's
# own server (firefox/webdriver-server.mjs, on puppeteer-core) speaks the W3C WebDriver that
# drivers/webdriver.sh does, with two words of its own for a viewport at a scale and a pinch.
# Usage: source drivers/firefox.sh, the page being $COILRUN.
require_tools node firefox-esr
source "$(dirname "${BASH_SOURCE[0]}")/webdriver.sh"
FIREFOX_SERVER=$(dirname "${BASH_SOURCE[0]}")/firefox_server
if [[ ! -d "$FIREFOX_SERVER/node_modules/puppeteer-core" ]]; then
  echo "e2e: Firefox's driver needs puppeteer-core: scripts/install-deps.sh --test installs it"
  exit 1
fi

NEEDS_X=0
# Firefox plays the page's Web Audio through its own audio thread to the sound server. On two
# busy cores that thread falls behind: a cue's first tone heard 50 ms long where it is 70, a
# 10 ms piece at a pitch of neither between two tones, two tries in a row; where a player's
# ear has the same tones in the same order.
PIECES_MAY_BE_THE_DESKTOPS="in Firefox, whose audio thread plays the page's tones"
CUES_IN_ORDER_ONLY="(Firefox's audio thread falls behind on busy cores)"
DESKTOP_NAME=Firefox
SCALES="1 1.25 1.5 2"

PAGE_SCALE=1
TOUCH=false
# $1: the device scale factor.
desktop_up() {
  PAGE_SCALE=$1
  open_session firefox-driver '{}' node "$FIREFOX_SERVER/webdriver-server.mjs"
}

# A viewport of $1 x $2 CSS pixels at the scale asked for, as puppeteer sets Firefox's.
set_viewport() {
  in_session POST /harness/viewport "{\"width\": $1, \"height\": $2, \"scale\": $PAGE_SCALE,
    \"touch\": $TOUCH}" >/dev/null
  viewport_is "$1" "$2"
}

# A phone: a viewport of $1 x $2 at a ratio of 3, with touch, the page opened anew.
TOUCH_KIND=touch
phone() {
  PAGE_SCALE=3 TOUCH=true VIEWPORT="$1 $2"
  PHONE_CANVAS="$(($1 * 3)) $(($2 * 3))"
  game_up
}
turn_phone() {
  set_viewport "$1" "$2" || return 1
  PHONE_CANVAS="$(($1 * 3)) $(($2 * 3))"
}
# Its keys wake the page's sound, but after puppeteer's touches Firefox keeps it suspended:
# whether a real finger's would wake it, these touches cannot tell.
TAP_WAKING_UNTRIED="Firefox keeps the page's sound suspended after puppeteer's touches, which it does not count as a player's gesture"
# Tried with the page's touch-action, user-scalable=no and gesture handlers all taken out:
# puppeteer's touches neither zoomed nor scrolled the page.
SCROLL_AND_ZOOM_UNTRIED="Firefox under puppeteer's touches neither zooms nor scrolls the page even with all of its defences taken out"
pinch() {
  local answer
  answer=$(in_session POST /harness/pinch "{\"x\": $1, \"y\": $2}")
  grep -q '"error"' <<<"$answer" && { echo "       the pinch was not made: $answer"; return 1; }
  return 0
}
