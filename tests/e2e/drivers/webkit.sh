# The page in WebKit (WebKitGTK, the engine of Safari): WebKitWebDriver drives MiniBrowser in
# the private X server, at GTK's whole-number scales. The window's size includes MiniBrowser's
# toolbar, and the window is sized until the page's viewport is what is asked for. Its pointer
# actions of kind "touch" arrive as a mouse's: a touch here is a mouse drag.
# Usage: source drivers/webkit.sh, the page being $COILRUN.
MINIBROWSER=${MINIBROWSER:-/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser}
require_tools WebKitWebDriver "$MINIBROWSER"
source "$(dirname "${BASH_SOURCE[0]}")/webdriver.sh"

NEEDS_X=1
# WebKitGTK plays the page's Web Audio through GStreamer to the sound server, which beside
# busy cores blends a tone's seams: the first tone of a cue heard 30 to 60 ms long, a 10 ms
# piece between at a pitch of neither, where Chromium and Firefox play the same page whole.
PIECES_MAY_BE_THE_DESKTOPS="in WebKit, whose GStreamer pipeline plays the page's tones"
CUES_IN_ORDER_ONLY="(WebKit's GStreamer pipeline blends their seams under load)"
DESKTOP_NAME=WebKit
# GTK scales by whole numbers only.
SCALES="1 2"

# $1: GTK's scale.
desktop_up() {
  open_session webkit-driver "{\"alwaysMatch\": {\"webkitgtk:browserOptions\":
    {\"binary\": \"$MINIBROWSER\", \"args\": [\"--automation\"]}}}" \
    env GDK_SCALE="$1" WebKitWebDriver
}

# The window sized until the viewport is $1 x $2 CSS pixels: its toolbar takes the rest.
set_viewport() {
  local width=$1 height=$(($2 + 38)) inner inner_w inner_h
  for _ in 1 2 3; do
    in_session POST /window/rect "{\"width\": $width, \"height\": $height}" >/dev/null
    inner=$(viewport)
    [[ "$inner" == "$1 $2" ]] && return 0
    read -r inner_w inner_h <<<"$inner"
    [[ -n "$inner_h" ]] || break
    width=$((width + $1 - inner_w)) height=$((height + $2 - inner_h))
  done
  viewport_is "$1" "$2"
}

# A phone as near as MiniBrowser comes: at a scale of 3, its window no narrower than its
# toolbar lets it be (447 CSS pixels), the page opened anew.
TOUCH_KIND=mouse
phone() {
  desktop_down
  desktop_up 3 || return 1
  VIEWPORT="$(($1 > 447 ? $1 : 447)) $2"
  game_up || return 1
  local width height
  read -r width height < <(viewport)
  PHONE_CANVAS="$((width * 3)) $((height * 3))"
}
turn_phone() {
  set_viewport "$1" "$2" || return 1
  PHONE_CANVAS="$(($1 * 3)) $(($2 * 3))"
}
# Its pointer is a mouse's, and one: it cannot pinch, and its drag cannot scroll a page that
# does not overflow.
SCROLL_AND_ZOOM_UNTRIED="WebKit's driver sends one pointer, a mouse's, which can neither pinch nor scroll a page that does not overflow"
