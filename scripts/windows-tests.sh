#!/usr/bin/env bash
# Cross-builds the Windows game and its unit suite with MinGW-w64, warnings as errors, and runs
# them under Wine: the unit suite, and the end-to-end suite with the Linux build's probe.
#   scripts/windows-tests.sh [LINUX_BUILD]     LINUX_BUILD: build-test unless given
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=${1:-build-test}
cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DCOILRUN_WERROR=ON \
  -DCOILRUN_BENCHMARKS=OFF -DBUILD_TESTING=ON -DCOILRUN_LINUX_TESTS="$PWD/$linux_build/tests" \
  >/dev/null
cmake --build build-windows --parallel "$(nproc)" --target all msi zip
(cd build-windows && ctest --output-on-failure --parallel "$(nproc)")
