#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test

scripts/check-format.sh

cmake -S . -B build -DCOILRUN_WERROR=ON >/dev/null
cmake --build build --parallel
(cd build && ctest --output-on-failure --parallel 2)
