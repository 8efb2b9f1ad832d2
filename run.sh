#!/usr/bin/env bash
# Installs what is missing, builds Coilrun and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Only the game, in a tree of its own: ./test.sh builds with other settings elsewhere.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target coilrun
exec build/coilrun
