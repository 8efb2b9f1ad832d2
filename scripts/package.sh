#!/usr/bin/env bash
# Builds the Debian package the way Debian builds its own: the hardening flags dpkg-buildflags
# gives, the game in /usr/games, stripped, and the same bytes from every build of one commit.
#   scripts/package.sh [BUILD_DIR]      prints the path of the .deb it made
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
# Every date in the package comes from the commit, not from the clock.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y NEWS)
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
mkdir -p "$build"
# dpkg-buildflags maps the source tree's path away; the build tree's goes the same way, so
# where a clone or its build lives leaves no trace in the binary.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cxxflags+=" -ffile-prefix-map=$(realpath "$build")=."
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DCOILRUN_STRIP_INSTALLED=ON \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null
rm -f "$build"/coilrun_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
ls "$build"/coilrun_*.deb
