#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test:
# the unit and end-to-end suites, the page's in Chromium, the Windows build's under Wine, the
# same Linux suites under ASan and UBSan, and a bounded fuzz run.
# Quick loop while working: (cd build-test && ctest -L unit)
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test

scripts/check-format.sh

# The page first: the Linux suites play it in Chromium; its unit suite under node.
scripts/web-build.sh build-web
scripts/web-tests.sh build-web-tests
cmake -S . -B build-test -DCOILRUN_WERROR=ON -DCOILRUN_WEB_PAGE="$PWD/build-web/coilrun.html" >/dev/null
cmake --build build-test --parallel "$(nproc)"
(cd build-test && ctest --output-on-failure --parallel "$(nproc)")
scripts/windows-tests.sh build-test

scripts/fuzz.sh "${COILRUN_FUZZ_SECONDS:-60}"
scripts/sanitize.sh
