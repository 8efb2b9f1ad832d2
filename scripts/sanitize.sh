#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs it;
# any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -DCOILRUN_SANITIZE=ON -DCOILRUN_WERROR=ON -DCOILRUN_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null


source scripts/sanitizer-env.sh
cmake --build build-asan --parallel "$(nproc)"
(cd build-asan && ctest --output-on-failure --parallel "$(nproc)")
