#!/usr/bin/env bash
# Builds the unit suite as the page's build has it, with Debian's Emscripten, warnings as
# errors, and runs it under node.
#   scripts/web-tests.sh [BUILD_DIR]     BUILD_DIR: build-web-tests unless given
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web-tests}
# Emscripten 3.1.6's output needs this of node 20, whose own fetch it would otherwise take.
emcmake cmake -S . -B "$build" -DBUILD_TESTING=ON -DCOILRUN_BENCHMARKS=ON \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)")
