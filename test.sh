#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test:
# the unit and end-to-end suites, the page's in Chromium, the Windows build's under Wine, the
# same Linux suites under ASan and UBSan, and a bounded fuzz run. Each part says how long it
# took, and the run ends with all of them.
# Quick loop while working: (cd build-test && ctest -L unit)
set -euo pipefail
cd "$(dirname "$0")"
TIMES=()
part() {
  local name=$1 started=$SECONDS
  shift
  "$@"
  TIMES+=("$(printf '%-36s %5d s' "$name" $((SECONDS - started)))")
  echo "test.sh: $name took $((SECONDS - started)) s"
}
RETRIES=(build-test/tests/e2e-retries.log build-windows/tests/e2e-retries.log build-asan/tests/e2e-retries.log)
# What the builds' suites retried; a build that did not run has no file.
retried() {
  local file
  for file in "${RETRIES[@]}"; do
    [[ -f "$file" ]] && cat "$file"
  done
  return 0
}
summary() {
  echo "test.sh: the parts, on $(nproc) cores:"
  printf '    %s\n' "${TIMES[@]}"
  local retries
  retries=$(retried)
  if [[ -n "$retries" ]]; then
    echo "test.sh: the end-to-end checks that needed more than one try, passed relaxed, or were not run:"
    sed 's/^/    /' <<<"$retries"
  fi
}
rm -f "${RETRIES[@]}"
trap summary EXIT

part "packages" scripts/install-deps.sh --test
part "format" scripts/check-format.sh

# The page first: the Linux suites play it in Chromium; its unit suite under node.
part "the page's build" scripts/web-build.sh build-web
part "the page's unit suite (build, node)" scripts/web-tests.sh build-web-tests
linux_build() {
  cmake -S . -B build-test -DCOILRUN_WERROR=ON -DCOILRUN_WEB_PAGE="$PWD/build-web/coilrun.html" >/dev/null
  cmake --build build-test --parallel "$(nproc)"
}
part "the Linux build" linux_build
part "Linux: unit and install" bash -c 'cd build-test && ctest --output-on-failure --parallel "$(nproc)" -LE e2e'
part "Linux: end to end" bash -c 'cd build-test && ctest --output-on-failure -L e2e'
part "Windows: build, unit, end to end" scripts/windows-tests.sh build-test

part "fuzz" scripts/fuzz.sh "${COILRUN_FUZZ_SECONDS:-60}"
part "ASan and UBSan: build and all" scripts/sanitize.sh
