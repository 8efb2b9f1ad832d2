#!/usr/bin/env bash
# Runs one ctest label N times with a loop keeping one core busy beside it, as on a player's
# laptop or a shared CI runner, and prints each test's passes and failures; or the whole of
# ./test.sh, N times in a row, each on a fresh clone of HEAD, with how long each took.
#   scripts/stress-tests.sh [--cores=K] LABEL N [BUILD_DIR]   BUILD_DIR: build-test unless given
#   scripts/stress-tests.sh [--cores=K] whole N               ./test.sh on fresh clones
# --cores=K pins the run to K of the machine's cores (taskset), as on a machine that has no
# more: nproc then says K, and the builds and ctest run K at a time.
# A check that fails here now and then fails in CI now and then: run this on a label before
# landing a change to its suites, on e2e in build-asan too, the slowest build, and the whole
# suite on two cores before a change that adds to its time.
set -euo pipefail
cd "$(dirname "$0")/.."
pinned=()
if [[ "${1:-}" == --cores=* ]]; then
  cores=${1#--cores=}
  first=$(taskset -cp $$ | sed 's/.*: //' | cut -d, -f1 | cut -d- -f1)
  pinned=(taskset -c "$first-$((first + cores - 1))")
  shift
fi
if (($# < 2)); then
  echo "usage: $0 [--cores=K] LABEL N [BUILD_DIR] | $0 [--cores=K] whole N" >&2
  exit 2
fi
label=$1 runs=$2 build=${3:-build-test}

log=$(mktemp)
busy() { while :; do :; done; }
busy &
BUSY_PID=$!
trap 'kill "$BUSY_PID" 2>/dev/null; rm -f "$log"' EXIT

if [[ "$label" == whole ]]; then
  mkdir -p stress-logs
  for run in $(seq "$runs"); do
    clone=$(mktemp -d)
    git clone -q . "$clone/coilrun"
    started=$SECONDS
    status=passed
    "${pinned[@]}" "$clone/coilrun/test.sh" >"stress-logs/whole-run-$run.log" 2>&1 || status=failed
    echo "run $run of $runs: $status in $((SECONDS - started)) s (stress-logs/whole-run-$run.log)"
    sed -n '/^test.sh: the parts/,$p' "stress-logs/whole-run-$run.log"
    grep -E '^(FAIL|\*\*\*)|tests failed' "stress-logs/whole-run-$run.log" | sed "s/^/    run $run: /" || true
    rm -rf "$clone"
  done
  exit 0
fi

[[ -f "$build/CTestTestfile.cmake" ]] || { echo "$build is not a built test tree" >&2; exit 1; }
source scripts/sanitizer-env.sh
for run in $(seq "$runs"); do
  started=$SECONDS
  (cd "$build" && "${pinned[@]}" ctest -L "$label" --output-on-failure) >"$log.$run" 2>&1 || true
  echo "run $run of $runs: $(grep -E 'tests passed|tests failed' "$log.$run" || echo 'no summary') ($((SECONDS - started)) s)"
  # ctest's lines: "  3/9 Test #12: e2e.play ......   Passed   40.17 sec"
  grep -E '^ *[0-9]+/[0-9]+ Test +#' "$log.$run" >>"$log" || true
  if grep -E '^(FAIL|\*\*\*)' "$log.$run" | sed "s/^/    run $run: /"; then
    # What the suites said, to see why.
    mkdir -p "$build/stress-logs"
    cp "$log.$run" "$build/stress-logs/$label-run-$run.log"
    echo "    (all it printed: $build/stress-logs/$label-run-$run.log)"
  fi
  rm -f "$log.$run"
done

echo
printf '%-45s %6s %6s\n' test passed failed
awk '{
       name = $4
       if ($0 ~ / Passed /) passed[name]++; else failed[name]++
       seen[name] = 1
     }
     END { for (n in seen) printf "%-45s %6d %6d\n", n, passed[n], failed[n] }' "$log" | sort
