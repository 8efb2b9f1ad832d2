#!/usr/bin/env bash
# What the page costs: its size, the time from opening it to its first picture, Chromium's CPU
# while the game plays by itself, against a page that redraws one cell ten times a second (the
# browser's own floor for so much), and the memory of all of Chromium's processes (PSS).
# Headless Chromium, driven through chromedriver.
#   bench/measure-web.sh [PAGE] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
page=$(realpath "${1:-build-web/coilrun.html}")
seconds=${2:-10}
[[ -f "$page" ]] || { echo "measure-web: build the page first (scripts/web-build.sh)" >&2; exit 1; }
work=$(mktemp -d)
driver_pid=
cleanup() {
  [[ -n "$driver_pid" ]] && kill "$driver_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT


port=$((20000 + RANDOM % 20000))
chromedriver --port="$port" >"$work/chromedriver.log" 2>&1 &
driver_pid=$!
url=http://127.0.0.1:$port
for _ in $(seq 100); do curl -s "$url/status" | grep -q '"ready":true' && break; sleep 0.05; done
sandbox=
((EUID == 0)) && sandbox=', "--no-sandbox"'
session=$(curl -s -X POST -H 'Content-Type: application/json' "$url/session" --data-binary \
  "{\"capabilities\": {\"alwaysMatch\": {\"goog:chromeOptions\": {\"binary\": \"$(command -v chromium)\",
   \"args\": [\"--headless=new\", \"--window-size=600,400\", \"--disable-gpu\", \"--no-first-run\",
   \"--disable-background-networking\", \"--disable-component-update\", \"--disable-sync\",
   \"--user-data-dir=$work/profile\"$sandbox]}}}}" | sed -n 's/.*"sessionId":"\([^"]*\)".*/\1/p')
ask() { curl -s -X POST -H 'Content-Type: application/json' "$url/session/$session$1" --data-binary "$2"; }
script() { ask /execute/sync "{\"script\": \"$1\", \"args\": []}" | sed -n 's/.*"value":\([^,}]*\).*/\1/p'; }

# Every process of Chromium's, children of chromedriver's.
chromium_pids() { pgrep -P "$driver_pid" | while read -r p; do echo "$p"; pgrep -P "$p" || true; done | sort -u; }
all_pids() { local p; for p in $(chromium_pids); do echo "$p"; pgrep -P "$p" || true; done | sort -u; }
cpu_ticks() { local p sum=0; for p in $(all_pids); do sum=$((sum + $(awk '{ print $14 + $15 }' "/proc/$p/stat" 2>/dev/null || echo 0))); done; echo "$sum"; }
pss_kb() { local p sum=0; for p in $(all_pids); do sum=$((sum + $(awk '/^Pss:/ { print $2 }' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0))); done; echo "$sum"; }
hz=$(getconf CLK_TCK)

# $1: a page; prints Chromium's CPU share and PSS while it runs.
cost_of() {
  ask /url "{\"url\": \"file://$1\"}" >/dev/null
  sleep 2
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v a="$before" -v b="$after" -v hz="$hz" -v s="$seconds" -v pss="$(pss_kb)" \
    'BEGIN { printf "%.2f %% of one core, PSS %.0f MiB", 100 * (b - a) / hz / s, pss / 1024 }'
}

echo "page: $(($(stat -c %s "$page") / 1024)) KB, one file"
for _ in 1 2 3; do
  ask /url '{"url": "about:blank"}' >/dev/null
  ask /url "{\"url\": \"file://$page\"}" >/dev/null
  sleep 0.5
  echo "opening to the first picture: $(script "return Math.round(performance.getEntriesByName('first-picture')[0].startTime)") ms"
done
echo "the game playing by itself: $(cost_of "$page")"
echo "a page redrawing one cell ten times a second: $(cost_of "$PWD/bench/one-cell.html")"
