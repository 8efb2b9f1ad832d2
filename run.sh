#!/usr/bin/env bash
# Installs what is missing, builds Coilrun and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Only the game: what the tests need is installed by ./test.sh.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCOILRUN_TESTS=OFF -DCOILRUN_BENCHMARKS=OFF >/dev/null
cmake --build build --parallel --target coilrun
exec build/coilrun
