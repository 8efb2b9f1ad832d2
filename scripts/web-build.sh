#!/usr/bin/env bash
# Builds the page, one file that plays in any browser, with Debian's Emscripten: warnings as
# errors, Release.
#   scripts/web-build.sh [BUILD_DIR]     BUILD_DIR: build-web unless given; the page is
#                                        BUILD_DIR/coilrun.html, the site to publish
#                                        BUILD_DIR/site/ and its zip beside it
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
emcmake cmake -S . -B "$build" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target all web-zip
size=$(stat -c %s "$build/coilrun.html")
echo "web: $build/coilrun.html, $((size / 1024)) KB"
echo "web: $build/site/, $(du -sb "$build/site" | cut -f1 | awk '{ printf "%d", $1 / 1024 }') KB;" \
  "$(ls "$build"/coilrun-*-web.zip)"
