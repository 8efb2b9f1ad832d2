# The page in Chromium, driven through chromedriver (drivers/webdriver.sh): headless, at a
# device scale factor, its viewport the size a desktop window would have, through Chromium's
# own emulation of a screen; a phone too, with touch.
# Usage: source drivers/web.sh, the page being $COILRUN.
require_tools chromium chromedriver
source "$(dirname "${BASH_SOURCE[0]}")/webdriver.sh"

# Headless: neither the browser nor its screenshots need an X server.
NEEDS_X=0

# The page schedules its tones with Web Audio, and Chromium's audio service plays them to the
# sound server: beside a busy core it once lost a whole eat cue that the page had scheduled.
PIECES_MAY_BE_THE_DESKTOPS="in Chromium, whose audio service plays the page's tones"

DESKTOP_NAME=Chromium
SCALES="1 1.25 1.5 2"

PAGE_SCALE=1
# $1: the device scale factor.
desktop_up() {
  PAGE_SCALE=$1
  local args
  args="\"--headless=new\", \"--test-type\", \"--no-first-run\", \"--disable-gpu\","
  args+=" \"--disable-background-networking\", \"--disable-component-update\", \"--disable-sync\","
  args+=" \"--force-device-scale-factor=$1\", \"--window-size=600,400\","
  args+=" \"--user-data-dir=$WORK/chromium-profile\""
  # Chromium refuses to start as root unless its sandbox is off; a player is no root.
  ((EUID == 0)) && args+=", \"--no-sandbox\""
  open_session chromedriver "{\"alwaysMatch\": {\"goog:chromeOptions\":
    {\"binary\": \"$(command -v chromium)\", \"args\": [$args]}}}" chromedriver
}

cdp() { in_session POST /goog/cdp/execute "{\"cmd\": \"$1\", \"params\": $2}"; }
# A viewport of $1 x $2 CSS pixels, as a window that size would give the page: set through
# the browser's own emulation of a screen, as a window of the browser's rounds its size to
# whole device pixels. On a phone (MOBILE=true), in its orientation.
MOBILE=false
set_viewport() {
  local turned='{"type": "portraitPrimary", "angle": 0}'
  (($1 > $2)) && turned='{"type": "landscapePrimary", "angle": 90}'
  cdp Emulation.setDeviceMetricsOverride "{\"width\": $1, \"height\": $2,
    \"deviceScaleFactor\": $PAGE_SCALE, \"mobile\": $MOBILE, \"screenOrientation\": $turned}" >/dev/null
  # A phone's viewport is what the page asks for, once it is shown.
  [[ $MOBILE == true ]] && return 0
  viewport_is "$1" "$2"
}

# A phone: Chromium's emulation of one, its screen of $1 x $2 CSS pixels at a ratio of 3, with
# touch; the page opened anew on it, as a phone would show it.
TOUCH_KIND=touch
phone() {
  PAGE_SCALE=3 MOBILE=true VIEWPORT="$1 $2"
  PHONE_CANVAS="$(($1 * 3)) $(($2 * 3))"
  cdp Emulation.setTouchEmulationEnabled '{"enabled": true, "maxTouchPoints": 5}' >/dev/null
  game_up && viewport_is "$1" "$2"
}
# Turned, as a phone is: the same page, its screen now $1 x $2.
turn_phone() {
  set_viewport "$1" "$2" && within 2 viewport_is "$1" "$2" || return 1
  PHONE_CANVAS="$(($1 * 3)) $(($2 * 3))"
}
# A finger held down, moved and lifted over several requests: Chromium's own touch events
# (chromedriver's pointer actions keep no finger down from one request to the next).
touch_event() {
  cdp Input.dispatchTouchEvent "{\"type\": \"$1\", \"touchPoints\": [$2]}" >/dev/null
}
finger_down() { touch_event touchStart "{\"x\": $1, \"y\": $2, \"id\": 1}"; }
finger_to() { touch_event touchMove "{\"x\": $1, \"y\": $2, \"id\": 1}"; }
finger_up() { touch_event touchEnd ""; }
# A notch's and a home bar's safe areas, as a phone has them, in CSS pixels; 0 0 for none.
safe_area() {
  cdp Emulation.setSafeAreaInsetsOverride "{\"insets\": {\"top\": $1, \"bottom\": $2, \"left\": 0, \"right\": 0}}" |
    grep -vq '"error"'
}
# Tried with the page's touch-action, user-scalable=no and gesture handlers all taken out: the
# emulated phone still neither zoomed on the pinch nor scrolled on the drag.
SCROLL_AND_ZOOM_UNTRIED="Chromium's emulated phone neither zooms nor scrolls the page even with all of its defences taken out"
pinch() {
  cdp Input.synthesizePinchGesture "{\"x\": $1, \"y\": $2, \"scaleFactor\": 2,
    \"relativeSpeed\": 800, \"gestureSourceType\": \"touch\"}" >/dev/null
}

