#!/usr/bin/env bash
# What the page costs in each browser engine while the game plays by itself, against a page
# that redraws one cell ten times a second in the same engine (the engine's own floor for so
# much): every process of the engine's, summed, the game and the reference in turns, after a
# warm-up past the engine's own start, over several rounds; its share of a core, and how often
# its threads woke, all of them counted. PAGE, where set, is the page to measure, another
# build of it say; PROBE the probe that reads its pictures, of the Linux build given (build-test's
# unless set). PAGE_PAD=1 gives the game's page an idle pad, through the end-to-end checks'
# stand-in getGamepads (tests/e2e/pads/page_pads_stand_in.js), told of by one press. Driven as the end-to-end checks
# drive each engine (tests/e2e/drivers), at 600 x 400 and a scale of 1.
# REFERENCE, a page of bench/, is another reference: one-cell-put.html puts its cells as pixels,
# as the game does, where one-cell.html fills them.
#   bench/measure-engines.sh [ENGINES] [ROUNDS] [SECONDS] [REFERENCE]
#                                       ENGINES: "web firefox webkit"; REFERENCE: one-cell.html
set -uo pipefail
cd "$(dirname "$0")/.."
engines=${1:-web firefox webkit}
rounds=${2:-3}
seconds=${3:-8}
reference=$PWD/bench/${4:-one-cell.html}
page=${PAGE:-$PWD/build-web/coilrun.html}
# The probe of the Linux build that reads the pictures: PROBE, else build-test's.
probe=$(realpath "${PROBE:-build-test/tests/coilrun_probe}")
[[ -f "$page" ]] || { echo "measure-engines: build the page first (scripts/web-build.sh)" >&2; exit 1; }

for engine in $engines; do
  (
    source tests/e2e/lib/harness.sh "$page" "$probe"
    source tests/e2e/lib/look.sh
    source tests/e2e/drivers/base.sh
    source "tests/e2e/drivers/$engine.sh"
    tear_down_with desktop_down
    ((NEEDS_X == 0)) || start_x
    descendants() { local p; for p in $(pgrep -P "$1"); do echo "$p"; descendants "$p"; done; }
    ticks() {
      local p sum=0
      for p in $(descendants "$DRIVER_PID"); do
        sum=$((sum + $(awk '{ print $14 + $15 }' "/proc/$p/stat" 2>/dev/null || echo 0)))
      done
      echo "$sum"
    }
    # Every switch of every thread of the engine's: each is a wake-up, or one taken from it.
    switches() {
      local p sum=0
      for p in $(descendants "$DRIVER_PID"); do
        sum=$((sum + $(cat /proc/"$p"/task/*/status 2>/dev/null |
          awk '/ctxt_switches/ { n += $2 } END { print n + 0 }')))
      done
      echo "$sum"
    }
    hz=$(getconf CLK_TCK)
    idle_pad() {
      run_script "$(grep -v '^ *//' tests/e2e/pads/page_pads_stand_in.js) padHarness.attach('xbox');
        padHarness.button(0, 4, true); return 1" >/dev/null
      sleep 0.3
      run_script "padHarness.button(0, 4, false); return 1" >/dev/null
    }
    share_of() {
      in_session POST /url "{\"url\": \"file://$1\"}" >/dev/null
      [[ ${PAGE_PAD:-} != 1 ]] || idle_pad
      sleep 3
      local before after woke slept
      before=$(ticks)
      woke=$(switches)
      sleep "$seconds"
      after=$(ticks)
      slept=$(switches)
      awk -v a="$before" -v b="$after" -v hz="$hz" -v s="$seconds" -v w="$woke" -v x="$slept" \
        'BEGIN { printf "%.1f%%/%d", 100 * (b - a) / hz / s, (x - w) / s }'
    }
    desktop_up 1 >/dev/null || { echo "$engine: did not start"; exit 1; }
    set_viewport 600 400 >/dev/null
    share_of "$page" >/dev/null
    games=() references=()
    for _ in $(seq "$rounds"); do
      games+=("$(share_of "$page")")
      references+=("$(share_of "$reference")")
    done
    echo "$DESKTOP_NAME: the game ${games[*]} (% of one core/wake-ups a second), the reference ($(basename "$reference")) ${references[*]}" \
      "($(printf '%s\n' "${games[@]}" | sort -n | sed -n "$(((rounds + 1) / 2))p") against" \
      "$(printf '%s\n' "${references[@]}" | sort -n | sed -n "$(((rounds + 1) / 2))p"), the medians)"
    desktop_down
  )
done
