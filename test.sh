#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test:
# the unit and end-to-end suites, the same suites under ASan and UBSan, and a bounded fuzz run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test

scripts/check-format.sh

cmake -S . -B build -DCOILRUN_WERROR=ON -DCOILRUN_TESTS=ON -DCOILRUN_BENCHMARKS=ON >/dev/null
cmake --build build --parallel
(cd build && ctest --output-on-failure --parallel 2)

scripts/fuzz.sh "${COILRUN_FUZZ_SECONDS:-60}"
scripts/sanitize.sh
