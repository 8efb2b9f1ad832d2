# What every engine's driver of the page shares: the W3C WebDriver protocol over HTTP, spoken
# by chromedriver, WebKitWebDriver, and the harness's own server for Firefox (firefox.sh). The
# page is $COILRUN; the picture a screenshot of the page, read by the probe as a PNG. A page
# has no exit status: it is closed by going away from it. An engine's driver gives desktop_up
# (through open_session) and set_viewport.
require_tools curl base64 file

PAGE_CLOSES=0
DRIVER_PID=
DRIVER_URL=
SESSION=
VIEWPORT="600 400"
# A screenshot is a whole frame, never one half drawn; what a page's pictures race is their
# pace, which a busy machine spaces unevenly around the steps they time.
RACE_STEP="a screenshot is taken at the browser's pace, which a busy machine spaces unevenly"

# Each request has a limit, so that a browser that hangs fails the check that asked it.
WEBDRIVER_LIMIT=30
webdriver() {
  local method=$1 path=$2 body=${3:-}
  curl -s --max-time "$WEBDRIVER_LIMIT" -X "$method" -H 'Content-Type: application/json' ${body:+--data-binary "$body"} \
    "$DRIVER_URL$path"
}
in_session() { webdriver "$1" "/session/$SESSION$2" "${3:-}"; }
# The "value" of an answer that is a string or a number.
value_of() { sed -n 's/.*"value":"\{0,1\}\([^",}]*\)"\{0,1\}[,}].*/\1/p'; }
run_script() {
  local script=${1//$'\n'/ }
  script=${script//\\/\\\\}
  in_session POST /execute/sync "{\"script\": \"${script//\"/\\\"}\", \"args\": []}" | value_of
}

webdriver_ready() { webdriver GET /status | grep -q '"ready":true'; }
# Starts a WebDriver server on a free port and opens its session with these capabilities: its
# log in $WORK/NAME.log. A server that ends at once, as when another program took its port
# first, is started again on another.   open_session NAME CAPABILITIES COMMAND... (the port
# appended)
open_session() {
  local name=$1 capabilities=$2 port try
  shift 2
  for try in 1 2 3; do
    port=$(free_port)
    launch "$name" "$@" --port="$port"
    DRIVER_PID=$LAUNCHED
    DRIVER_URL=http://127.0.0.1:$port
    came_up "$name" 10 webdriver_ready && break
    kill -0 "$DRIVER_PID" 2>/dev/null && return 1
    ((try < 3)) || return 1
    echo "       $name ended as it started; again on another port"
    RETRIED+=("$name started again on another port: it ended as it started, its port taken")
  done
  SESSION=$(webdriver POST /session "{\"capabilities\": $capabilities}" |
    sed -n 's/.*"sessionId":"\([^"]*\)".*/\1/p')
  [[ -n "$SESSION" ]] || { echo "       no browser session:"; tail -5 "$WORK/$name.log"; return 1; }
}
desktop_down() {
  [[ -n "$SESSION" ]] && in_session DELETE "" >/dev/null || true
  SESSION=
  stop_process "$DRIVER_PID" 10
  DRIVER_PID=
}

# The viewport as the page sees it, in CSS pixels: "WIDTH HEIGHT".
viewport() { run_script "return innerWidth + ' ' + innerHeight"; }
viewport_is() {
  local inner
  inner=$(viewport)
  [[ "$inner" == "$1 $2" ]] || { echo "       the viewport is $inner, not $1 x $2"; return 1; }
}

game_up() {
  local page
  page=$(realpath "$COILRUN")
  # The screen stays for every page the session opens.
  set_viewport $VIEWPORT
  in_session POST /url "{\"url\": \"file://$page\"}" >/dev/null
  GAME_PID=$DRIVER_PID
  WID=page
  unset PROBE_AREA
  eventually has_drawn_a_snake || { echo "       no picture on the page"; return 1; }
  area_of_the_last_look
}
end_game() {
  [[ -n "$SESSION" ]] && in_session POST /url '{"url": "about:blank"}' >/dev/null
  GAME_PID=
}

# Each look is a screenshot of the page, in device pixels.
picture_source() {
  in_session GET /screenshot | sed -n 's/.*"value":"\([^"]*\)".*/\1/p' | base64 -d >"$WORK/page.png"
  echo "png:$WORK/page.png"
}
# The picture is the whole page: its area is the size of the screenshot last taken.
area_of_the_last_look() {
  AREA_X=0 AREA_Y=0
  read -r AREA_W AREA_H < <(file "$WORK/page.png" | sed -n 's/.*, \([0-9]*\) x \([0-9]*\),.*/\1 \2/p')
  [[ -n "$AREA_W" ]]
}
find_picture() {
  picture_source >/dev/null
  area_of_the_last_look
}
focus_picture() { :; }
game_title() { in_session GET /title | value_of; }

# Key names as xdotool's, into WebDriver's keys.
webdriver_key() {
  case "$1" in
    Up) printf '\\uE013' ;;
    Down) printf '\\uE015' ;;
    Left) printf '\\uE012' ;;
    Right) printf '\\uE014' ;;
    space) printf ' ' ;;
    Return) printf '\\uE006' ;;
    Escape) printf '\\uE00C' ;;
    Tab) printf '\\uE004' ;;
    F1) printf '\\uE031' ;;
    KP_Up) printf '\\uE013' ;;
    shift) printf '\\uE008' ;;
    ctrl) printf '\\uE009' ;;
    alt) printf '\\uE00A' ;;
    *) printf '%s' "$1" ;;
  esac
}
keys() {
  local actions="" key part parts
  for key in "$@"; do
    IFS=+ read -r -a parts <<<"$key"
    for part in "${parts[@]}"; do
      actions+="{\"type\": \"keyDown\", \"value\": \"$(webdriver_key "$part")\"},"
    done
    for part in "${parts[@]}"; do
      actions+="{\"type\": \"keyUp\", \"value\": \"$(webdriver_key "$part")\"},"
    done
  done
  in_session POST /actions \
    "{\"actions\": [{\"type\": \"key\", \"id\": \"keyboard\", \"actions\": [${actions%,}]}]}" >/dev/null
}
# The probe paints texts as Linux does; the browser's are compared with the toolkit's own
# painting of them at the picture's size, by the tests' painter (build-web/tests/paint-text.js)
# loaded beside the game in the same page, as only the browser can paint its text.
#   text_shown X Y POINTS TEXT X1 Y1 X2 Y2
text_shown() {
  local shot painted=$WORK/text.png painter
  painter=$(realpath "$(dirname "$COILRUN")/tests/paint-text.js")
  shot=$(picture_source)
  area_of_the_last_look || return 1
  run_script "window.textPainter = window.textPainter || new Promise(function (done, failed) {
      var script = document.createElement('script');
      script.src = 'file://$painter';
      script.onload = function () { createTextPainter().then(function (m) { done({ m: m }); }); };
      script.onerror = failed;
      document.head.appendChild(script);
    });
    return window.textPainter.then(function (painter) {
      var m = painter.m;
      var words = m.ccall('paint_text', 'number',
        ['number', 'number', 'number', 'number', 'number', 'string'],
        [$AREA_W, $AREA_H, $1, $2, $3, '$4']);
      return Toolkit.pngOf(m.HEAPU8, words, $AREA_W, $AREA_H).split(',')[1];
    });" | base64 -d >"$painted"
  pictures_alike "$shot" "$painted" "${@:5}"
}

# A swipe in one request of WebDriver's pointer actions, so that its legs come as quickly as a
# finger's, at CSS pixels of the viewport.
POINTER_TYPE=touch
pointer_actions() {
  in_session POST /actions "{\"actions\": [{\"type\": \"pointer\", \"id\": \"finger\",
    \"parameters\": {\"pointerType\": \"$POINTER_TYPE\"}, \"actions\": [${1%,}]}]}" >/dev/null
}
pointer_at() { printf '{"type": "pointerMove", "duration": 0, "origin": "viewport", "x": %d, "y": %d},' "$1" "$2"; }
POINTER_DOWN='{"type": "pointerDown", "button": 0},'
POINTER_UP='{"type": "pointerUp", "button": 0},'
# A finger kept down across requests, where the driver keeps one (Chromium's does not).
finger_down() { pointer_actions "$(pointer_at "$1" "$2")$POINTER_DOWN"; }
finger_to() { pointer_actions "$(pointer_at "$1" "$2")"; }
finger_up() { pointer_actions "$POINTER_UP"; }
# Down at the first point, on through the others, and up.   swipe X Y [X Y]...
swipe() {
  local path
  path="$(pointer_at "$1" "$2")$POINTER_DOWN"
  shift 2
  while (($# >= 2)); do
    path+=$(pointer_at "$1" "$2")
    shift 2
  done
  pointer_actions "$path$POINTER_UP"
}

canvas_size() { run_script "var c = document.getElementById('canvas'); return c.width + ' ' + c.height"; }
# The canvas's backing store $1 x $2 device pixels, and every segment of the picture sharp.
canvas_is() {
  local size sharp
  size=$(canvas_size)
  [[ "$size" == "$1 $2" ]] || { echo "       the canvas is $size"; return 1; }
  sharp=$(sharpness) || { echo "       $sharp"; return 1; }
  echo "       $size device pixels, $sharp"
}

# A folder served as any static host serves it, on 127.0.0.1:$SERVE_PORT, one port for the
# whole suite so that the origin stays the same; what it was asked in $WORK/http.log.
SERVE_PORT=$(free_port)
SERVER_PID=
serving() { curl -s -o /dev/null "http://127.0.0.1:$SERVE_PORT/"; }
serve_folder() {
  python3 -m http.server "$SERVE_PORT" --bind 127.0.0.1 --directory "$1" >>"$WORK/http.log" 2>&1 &
  SERVER_PID=$!
  within 5 serving || { echo "       the server did not start"; stop_serving; return 1; }
}
stop_serving() {
  [[ -n "$SERVER_PID" ]] && stop_process "$SERVER_PID" 5
  SERVER_PID=
}

# A page's start is the browser's, not a process of the game's.
start_and_end_without_a_display() { :; }
