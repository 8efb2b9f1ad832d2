#!/usr/bin/env bash
# The site to publish (build-web/site), served from 127.0.0.1 as any static host serves it:
# it plays, installs (Chromium: no installability errors, the manifest's fields, every icon
# loading), a service worker controls it after a reload, it plays with the server gone, and a
# new build published in its place is what the player has by the third open, no cache of the
# first left; opened from disk it tries none of this and says nothing; its zip is the same
# bytes made twice. In Firefox and WebKit: it plays served, and offline with the server gone.
# Usage: site.sh DRIVER COILRUN.HTML PROBE
DRIVER=$1
here=$(dirname "$0")
source "$here/../lib/harness.sh" "$2" "$3"
source "$here/../lib/look.sh"
source "$here/../drivers/base.sh"
source "$here/../drivers/$DRIVER.sh"
require_tools python3 zip cmake rsvg-convert
SOURCE=$(realpath "$here/../../..")
BUILT=$(dirname "$(realpath "$COILRUN")")
SITE=$BUILT/site
tear_down_with stop_serving
tear_down_with end_game
tear_down_with desktop_down
((NEEDS_X == 0)) || start_x

URL=http://127.0.0.1:$SERVE_PORT/
opens() { in_session POST /url "{\"url\": \"$1\"}" >/dev/null; }
open_site() {
  opens "$URL"
  WID=page
  eventually has_drawn_a_snake
}
first_picture_ms() {
  run_script "var mark = performance.getEntriesByName('first-picture')[0]; return mark ? Math.round(mark.startTime) : -1"
}
controlled() { [[ "$(run_script "return navigator.serviceWorker && navigator.serviceWorker.controller ? 'yes' : 'no'")" == yes ]]; }
worker_settled() {
  [[ "$(run_script "return navigator.serviceWorker.getRegistration().then(function (r) {
      return r && r.active && !r.installing && !r.waiting ? 'settled' : 'not yet'; })")" == settled ]]
}
SERVED_MS=() OFFLINE_MS=()

plays_served() {
  open_site || { echo "       no game on the served page"; return 1; }
  SERVED_MS+=("$(first_picture_ms)")
  echo "       the first picture $(first_picture_ms) ms after opening"
}

no_installability_errors() {
  local errors
  errors=$(cdp Page.getInstallabilityErrors '{}')
  echo "       $errors"
  grep -q '"installabilityErrors":\[\]' <<<"$errors"
}

# The manifest as the browser parsed it, and each of its icons (and the page's
# apple-touch-icon) loaded and decoded at its size.
manifest_and_icons() {
  local parsed summary
  parsed=$(cdp Page.getAppManifest '{}')
  grep -q '"errors":\[\]' <<<"$parsed" || { echo "       $parsed"; return 1; }
  summary=$(run_script "return fetch('manifest.webmanifest').then(function (r) { return r.json(); }).then(function (m) {
      var icons = m.icons.concat([{ src: document.querySelector('link[rel=apple-touch-icon]').getAttribute('href'), sizes: '180x180', purpose: 'apple' }]);
      return Promise.all(icons.map(function (icon) {
        return fetch(icon.src).then(function (r) { return r.blob(); }).then(createImageBitmap).then(function (b) {
          return icon.purpose + '=' + (b.width + 'x' + b.height === icon.sizes ? 'ok' : 'wrong'); });
      })).then(function (loaded) {
        return [m.name, m.short_name, !!m.description, m.start_url, m.scope, m.display, m.orientation,
                m.background_color, m.theme_color, document.querySelector('meta[name=theme-color]').content,
                loaded.join('+')].join(' ');
      });
    })")
  echo "       $summary"
  [[ "$summary" == "Coilrun Coilrun true ./ ./ standalone any #1a1a1a #1a1a1a #1a1a1a any=ok+any=ok+maskable=ok+apple=ok" ]]
}

# Every request that reached the server named one of the site's own files.
# Every request that reached the server named one of the site's own files; and every request
# the page made, as the browser itself tells them (its resource timing: a request to another
# origin never reaches our server), was for the site's own origin.
only_the_sites_files_asked() {
  local asked path others=() elsewhere
  asked=$(sed -n 's/.*"GET \([^ ]*\) HTTP.*/\1/p' "$WORK/http.log" | sort -u)
  for path in $asked; do
    [[ "$path" == / || -f "$SITE${path%%\?*}" ]] || others+=("$path")
  done
  echo "       asked for: $(tr '\n' ' ' <<<"$asked")"
  ((${#others[@]} == 0)) || { echo "       and for what the site has not: ${others[*]}"; return 1; }
  elsewhere=$(run_script "return performance.getEntriesByType('resource').map(function (e) { return e.name; })
      .filter(function (name) { return new URL(name).origin !== location.origin && !/^(data|blob):/.test(name); })
      .join(' ') || 'none'")
  echo "       the page's requests to other origins, as the browser tells them: $elsewhere"
  [[ "$elsewhere" == none ]]
}

worker_controls_after_a_reload() {
  within 10 worker_settled || { echo "       no worker came"; return 1; }
  open_site || return 1
  controlled || { echo "       no worker controls the page"; return 1; }
}

plays_with_the_server_gone() {
  stop_serving
  open_site || { echo "       nothing played with the server gone"; return 1; }
  OFFLINE_MS+=("$(first_picture_ms)")
  echo "       the first picture $(first_picture_ms) ms after opening, from the worker's cache"
}

# How often the page asked for its service worker; more often than $1 times.
worker_asks() { grep -c '"GET /service-worker.js' "$WORK/http.log"; }
worker_asked_past() { (($(worker_asks) > $1)); }
# A second build, of a changed page, published in the first one's place: the player's next
# opens bring it, by the third at the latest, and the first build's cache is gone; a cache of
# another program of the same origin stays.
a_new_build_arrives() {
  local changed=$WORK/changed.html opened has caches asked wanted
  [[ "$(run_script "return caches.open('another-program').then(function () { return 'made'; })")" == made ]] ||
    { echo "       another program's cache could not be made"; return 1; }
  sed 's|</body>|<!-- the second build --></body>|' "$COILRUN" >"$changed"
  cmake -DPAGE="$changed" -DOUT="$WORK/site2" -DSOURCE="$SOURCE" -DRSVG="$(command -v rsvg-convert)" \
    -P "$SOURCE/cmake/MakeSite.cmake" >/dev/null || { echo "       the second build was not made"; return 1; }
  serve_folder "$WORK/site2" || return 1
  # A player's opens are seconds apart at the least: each waits for the page's check for a new
  # worker to reach the server, and for what that check brought to settle.
  for opened in 1 2 3; do
    asked=$(worker_asks)
    open_site || return 1
    has=$(run_script "return document.documentElement.innerHTML.indexOf('the second build') >= 0 ? 'new' : 'old'")
    echo "       open $opened: the $has build"
    [[ $has == new ]] && break
    within 5 worker_asked_past "$asked" || echo "       (the page did not ask for a new worker)"
    within 10 worker_settled
  done
  [[ $has == new ]] || return 1
  within 10 worker_settled
  caches=$(run_script "return caches.keys().then(function (k) { return k.sort().join(' '); })")
  wanted="another-program $(sed -n "s/^const CACHE = PREFIX + '\(.*\)';/coilrun-site-\1/p" "$WORK/site2/service-worker.js")"
  echo "       caches: $caches; wanted: $wanted"
  [[ "$caches" == "$wanted" ]]
}

# The page has done all it does as it loads: what it would register is tried by then.
page_loaded() { [[ "$(run_script "return document.readyState")" == complete ]]; }
# Opened as a file, the site's page and the one file register nothing and print nothing.
from_disk_nothing_is_tried() {
  local page console
  in_session POST /se/log '{"type": "browser"}' >/dev/null
  for page in "$SITE/index.html" "$COILRUN"; do
    opens "file://$(realpath "$page")"
    eventually has_drawn_a_snake || { echo "       $page did not play"; return 1; }
    within 2 page_loaded
    [[ "$(run_script "return navigator.serviceWorker ? navigator.serviceWorker.getRegistrations().then(function (r) {
        return r.length; }).catch(function () { return 0; }) : 0")" == 0 ]] ||
      { echo "       $page: a worker's registry in a page from disk"; return 1; }
    console=$(in_session POST /se/log '{"type": "browser"}')
    echo "       $(basename "$page"), the console: $console"
    [[ "$console" == '{"value":[]}' ]] || return 1
  done
}

# Two builds of the site from the same page, each zipped, more than the two seconds apart to
# which a zip keeps times.
zip_is_the_same_twice() {
  local build
  for build in one two; do
    cmake -DPAGE="$COILRUN" -DOUT="$WORK/site-$build" -DSOURCE="$SOURCE" \
      -DRSVG="$(command -v rsvg-convert)" -P "$SOURCE/cmake/MakeSite.cmake" >/dev/null &&
      "$SOURCE/scripts/web-zip.sh" "$WORK/$build.zip" coilrun-web "$WORK/site-$build" || return 1
    sleep 2.1
  done
  echo "       $(stat -c %s "$WORK/one.zip") bytes, $(sha256sum <"$WORK/one.zip" | cut -c1-16)"
  cmp -s "$WORK/one.zip" "$WORK/two.zip"
}

# A mask may keep no more of a maskable icon than the circle of 80 % of its side about its
# centre: outside it, all is the board's colour.
maskable_icon_keeps_to_its_safe_zone() {
  local outside
  outside=$("$PROBE" "png:$SITE/icon-maskable-512.png" outside_circle 40 1a1a1a) || {
    echo "       $outside pixels of the picture outside the safe zone"
    return 1
  }
}

DESKTOP="$DESKTOP_NAME, the site served"
desktop_up 1 || { echo "FAIL - the browser did not start"; exit 1; }
set_viewport $VIEWPORT >/dev/null
serve_folder "$SITE" || { fail "the site was served" "no server"; finish; }
check "served from 127.0.0.1, the site plays" plays_served
if [[ $DRIVER == web ]]; then
  check "the browser finds no installability errors" no_installability_errors
  check "the manifest names Coilrun, starts and scopes at the site's folder, standalone, any orientation, the board's colours, and every icon loads at its size" \
    manifest_and_icons
fi
check "a service worker controls the page after a reload" worker_controls_after_a_reload
check "every request the page made was for one of the site's own files" only_the_sites_files_asked
check "with the server gone, the page plays from the worker's cache" plays_with_the_server_gone
if [[ $DRIVER == web ]]; then
  check "a new build published in its place is what the player has by the third open, the first one's cache gone" \
    a_new_build_arrives
  stop_serving
  DESKTOP="$DESKTOP_NAME, from disk"
  check "opened from disk, neither the site's page nor the one file registers a worker or prints a line" \
    from_disk_nothing_is_tried
  DESKTOP="the site's zip"
  check "made twice, the zip is the same bytes" zip_is_the_same_twice
  DESKTOP="the site's files"
  check "the maskable icon's picture lies within the middle 80 %, which every mask keeps" \
    maskable_icon_keeps_to_its_safe_zone
fi
echo "       the first picture, served: ${SERVED_MS[*]} ms; offline, from the worker's cache: ${OFFLINE_MS[*]} ms"
end_game
desktop_down
finish
