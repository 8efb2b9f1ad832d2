#!/usr/bin/env bash
# Builds the page, one file that plays in any browser, with Debian's Emscripten: warnings as
# errors, Release.
#   scripts/web-build.sh [BUILD_DIR]     BUILD_DIR: build-web unless given; the page is
#                                        BUILD_DIR/coilrun.html
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
emcmake cmake -S . -B "$build" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
size=$(stat -c %s "$build/coilrun.html")
echo "web: $build/coilrun.html, $((size / 1024)) KB"
