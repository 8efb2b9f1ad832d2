#!/usr/bin/env bash
# What only the page has, in Chromium: its canvas the viewport's size times the pixel ratio,
# a viewport resized while it plays, nothing of the page scrolling, and silence before the
# first key press, the game playing on. What every desktop has is checked by shared.sh
# through drivers/web.sh.
# Usage: page.sh COILRUN.HTML PROBE
source "$(dirname "$0")/../lib/harness.sh" "$@"
source "$(dirname "$0")/../lib/look.sh"
source "$(dirname "$0")/../lib/moves.sh"
source "$(dirname "$0")/../lib/pulse.sh"
source "$(dirname "$0")/../drivers/base.sh"
source "$(dirname "$0")/../drivers/web.sh"
tear_down_with end_game
tear_down_with desktop_down
tear_down_with stop_sound_server

start_sound_server || exit 1
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native

# No key yet: the browser keeps the sound suspended; the game plays on, says nothing.
silent_until_the_first_key() {
  local console
  steps_seen 10 || { echo "       the snake did not move"; return 1; }
  no_stream_of_the_game || { echo "       a stream was open before any key"; return 1; }
  console=$(in_session POST /se/log '{"type": "browser"}')
  echo "       the console: $console"
  ! grep -q 'coilrun:' <<<"$console"
}

desktop_up 1 || { echo "FAIL - the browser did not start"; exit 1; }
game_up || { echo "FAIL - the page showed no game"; exit 1; }
check "before the first key the page is silent and the game plays on" silent_until_the_first_key
has_the_games_icon() {
  local icon
  icon=$(run_script "var link = document.querySelector('link[rel=icon]'); return link ? link.href.slice(0, 21) : 'none'")
  echo "       its icon: $icon…"
  [[ "$icon" == "data:image/png;base64" ]]
}
check "the tab shows the game's icon" has_the_games_icon
retry "in a 600 x 400 viewport at ratio 1 the canvas is 600 x 400 pixels, sharp" 3 "$RACE_LAID_OUT" \
  canvas_is 600 400

resized_is_followed() {
  set_viewport 900 500 || return 1
  within 2 canvas_is 900 500 || return 1
  restart_clear_of_labels || return 1
  eventually text_shown 50 20 14 "Score: 0" 0 5 110 35
}
retry "a viewport resized to 900 x 500 is followed: the canvas that size, sharp, its labels the page's own" \
  3 "the browser resizes at its own pace" resized_is_followed

nothing_scrolls() {
  keys Down Down Up Up space Left Right space
  local scrolled
  scrolled=$(run_script "return scrollX + ' ' + scrollY + ' ' + (document.scrollingElement.scrollHeight > innerHeight)")
  echo "       scrolled $scrolled"
  [[ "$scrolled" == "0 0 false" ]]
}
check "the arrows and Space move nothing of the page, which has no scroll bars" nothing_scrolls
# The S key under a Cyrillic layout gives "ы": the game knows it by its place, KeyS.
cyrillic_s() {
  in_session POST /goog/cdp/execute "{\"cmd\": \"Input.dispatchKeyEvent\", \"params\": {\"type\": \"$1\",
    \"key\": \"ы\", \"code\": \"KeyS\", \"text\": \"ы\", \"windowsVirtualKeyCode\": 83}}" >/dev/null
}
s_by_its_place_switches_the_sound() {
  restart_clear_of_labels || return 1
  cyrillic_s keyDown && cyrillic_s keyUp
  eventually text_shown 530 20 12 "(S)Sound: OFF" 440 5 600 35 || return 1
  cyrillic_s keyDown && cyrillic_s keyUp
  eventually text_shown 530 20 12 "(S)Sound: ON" 440 5 600 35
}
retry "under a Cyrillic layout the S key, which gives \"ы\", switches the sound label there and back" \
  3 "$RACE_PRESS" s_by_its_place_switches_the_sound

# As the browser tells a page its tab was hidden and shown again.
seen_as() {
  run_script "Object.defineProperty(document, 'visibilityState', {value: '$1', configurable: true});
    document.dispatchEvent(new Event('visibilitychange')); return document.visibilityState" >/dev/null
}
hidden_waits_until_seen() {
  restart_clear_of_labels || return 1
  seen_as hidden
  local before after
  before=$(cells)
  sleep 1
  after=$(cells)
  [[ "$before" == "$after" ]] || { echo "       it went on while hidden"; seen_as visible; return 1; }
  seen_as visible
  local shown
  shown=$(cells)
  within 0.35 picture_changed_from "$shown" || { echo "       it did not go on once seen"; return 1; }
  [[ "$(segment_count)" -ge 3 && "$(banner_white)" == 0 ]]
}
retry "a hidden page waits until it is seen again, then plays on" 3 "$RACE_RESUMED" \
  hidden_waits_until_seen

# Served as any static page is, rather than opened from disk.
plays_when_served() {
  serve_folder "$(dirname "$(realpath "$COILRUN")")" || return 1
  in_session POST /url "{\"url\": \"http://127.0.0.1:$SERVE_PORT/$(basename "$COILRUN")\"}" >/dev/null
  local shown=0
  within 5 has_drawn_a_snake && shown=1
  stop_serving
  ((shown))
}
check "served from a folder as a static page, it plays as opened from disk" plays_when_served
end_game
desktop_down

# A browser without Web Audio: one line on the console at the first cue, and the game plays on.
without_web_audio() {
  in_session POST /goog/cdp/execute '{"cmd": "Page.addScriptToEvaluateOnNewDocument",
    "params": {"source": "delete window.AudioContext; delete window.webkitAudioContext;"}}' >/dev/null
  game_up || return 1
  game_over_until 1.5 game_over_banner_up || return 1
  game_over_until 1.5 game_over_banner_up || return 1
  keys space
  eventually has_drawn_a_snake || return 1
  local console lines
  console=$(in_session POST /se/log '{"type": "browser"}')
  lines=$(grep -o 'coilrun: no sound[^"]*' <<<"$console" || true)
  echo "       the console: $lines"
  [[ "$(grep -c . <<<"$lines")" == 1 ]]
}
desktop_up 1 || { echo "FAIL - the browser did not start"; exit 1; }
check "without Web Audio the page says so once on the console and plays on" without_web_audio
end_game
desktop_down

desktop_up 1.5 && game_up || { echo "FAIL - the page showed no game at 1.5"; exit 1; }
retry "in a 600 x 400 viewport at ratio 1.5 the canvas is 900 x 600 device pixels, sharp" 3 \
  "$RACE_LAID_OUT" canvas_is 900 600

# A canvas whose edges fall between device pixels: its CSS size times the ratio, rounded, is a
# pixel short of what the browser covers (900.495 rounds to 900 where 0.495 to 901.005 covers
# 901), so the backing store has to be the size the browser gives for its device pixels.
engines_device_box() {
  in_session POST /execute/async '{"script": "var done = arguments[0]; var c = document.getElementById(\"canvas\"); new ResizeObserver(function (e) { var s = e[0].devicePixelContentBoxSize; done(s ? s[0].inlineSize + \" \" + s[0].blockSize : \"none\"); }).observe(c, {box: \"device-pixel-content-box\"});", "args": []}' | value_of
}
canvas_sized() { [[ "$(canvas_size)" == "$1 $2" ]]; }
between_device_pixels() {
  run_script "var c = document.getElementById('canvas'); c.style.left = '0.33px'; c.style.top = '0.33px';
    c.style.width = '600.33px'; c.style.height = '400.33px'; return 1" >/dev/null
  local engines rounded
  engines=$(engines_device_box)
  rounded=$(run_script "var b = document.getElementById('canvas').getBoundingClientRect();
    return Math.round(b.width * devicePixelRatio) + ' ' + Math.round(b.height * devicePixelRatio)")
  echo "       the browser covers $engines device pixels, the CSS size times the ratio rounds to $rounded"
  [[ "$engines" != "$rounded" ]] || { echo "       they agree here, so this size cannot tell them apart"; return 1; }
  # shellcheck disable=SC2086
  within 2 canvas_sized $engines
  canvas_is $engines
}
retry "a canvas whose edges fall between device pixels gets the pixels the browser gives it, sharp" 3 \
  "$RACE_LAID_OUT" between_device_pixels
end_game
desktop_down

finish
