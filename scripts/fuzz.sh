#!/usr/bin/env bash
# Builds the game's fuzz target with clang and runs it for a bounded time over the corpus in
# fuzz/corpus; new inputs it finds go to a scratch folder, not into the repository.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -DCOILRUN_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target coilrun_fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
build-fuzz/fuzz/coilrun_fuzz -max_total_time="$seconds" -max_len=2048 -print_final_stats=1 \
  -artifact_prefix="$scratch/" "$scratch" fuzz/corpus || {
  echo "fuzz: the target broke; the input that did it:" >&2
  ls "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* 2>/dev/null >&2 || true
  for input in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-*; do
    [[ -f "$input" ]] && base64 -w0 "$input" >&2 && echo >&2
  done
  exit 1
}
echo "fuzz: no fault in ${seconds} s"
