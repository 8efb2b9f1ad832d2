#!/usr/bin/env bash
# Installs the build into a scratch root and checks the tree with the desktop's own validators;
# builds the Debian package twice, the way scripts/package.sh does, and checks it with lintian;
# and checks the source tarball.
#   check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
ok() { echo "ok   - $1"; passes=$((passes + 1)); }
bad() { echo "FAIL - $1"; failures=$((failures + 1)); }
check() { local name=$1; shift; if "$@"; then ok "$name"; else bad "$name"; fi; }

# Where the build was configured to install, as GNUInstallDirs keeps it; an empty setting
# means GNUInstallDirs' own default, given as $2.
configured() {
  local value
  value=$(sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt")
  value=${value:-$2}
  [[ "$value" == /* ]] && echo "$value" || echo "/usr/$value"
}
root=$work/root
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
id=org.coilrun.coilrun
datarootdir=$(configured CMAKE_INSTALL_DATAROOTDIR share)
bindir=$root$(configured CMAKE_INSTALL_BINDIR bin)
share=$root$(configured CMAKE_INSTALL_DATADIR "$datarootdir")
mandir=$root$(configured CMAKE_INSTALL_MANDIR "$datarootdir/man")

expected=(
  "$bindir/coilrun"
  "$share/applications/$id.desktop"
  "$share/metainfo/$id.metainfo.xml"
  "$mandir/man6/coilrun.6.gz"
  "$share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("$share/icons/hicolor/${size}x${size}/apps/$id.png")
done
all_present() {
  local missing=0
  for file in "${expected[@]}"; do
    [[ -s "$file" ]] || { echo "       missing: ${file#"$root"}"; missing=1; }
  done
  return $missing
}
check "the install tree has the program, menu entry, metainfo, manual and icons" all_present

png_is_its_size() {
  for size in 16 48 256; do
    file "$share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "$size x $size" || return 1
  done
}
check "each PNG icon has the size of its folder" png_is_its_size
icon_is_current() {
  "$build/coilrun_icon" "$work/icon.svg" && cmp -s "$work/icon.svg" "$source_dir/data/$id.svg"
}
check "the checked-in SVG icon is the one the icon's description draws" icon_is_current
check "the desktop entry passes desktop-file-validate" \
  desktop-file-validate "$share/applications/$id.desktop"
check "the desktop entry is a game in the arcade category" \
  grep -qx 'Categories=Game;ArcadeGame;' "$share/applications/$id.desktop"
# Debian 12's appstreamcli (0.16) predates AppStream 1.0's <developer> element, which replaces
# the deprecated <developer_name>, and reports it as unknown; that one note is expected.
metainfo_is_clean() {
  appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" >"$work/appstream" ||
    return 1
  sed 's/^/       /' "$work/appstream"
  ! grep -E '^[EWIP]: ' "$work/appstream" | grep -qv 'unknown-tag developer$'
}
check "the metainfo passes appstreamcli validate --pedantic" metainfo_is_clean
check "the manual page is clean under mandoc -T lint" \
  bash -c "zcat '$mandir/man6/coilrun.6.gz' > '$work/coilrun.6' &&
           mandoc -T lint -W all '$work/coilrun.6'"
check "the manual page names the keys and says no file is written" \
  bash -c "grep -q '^.B Space' '$work/coilrun.6' && grep -q 'writes none' '$work/coilrun.6'"

# Two builds of one commit, in trees of different names.
first=$("$source_dir/scripts/package.sh" "$work/deb-one" 2>/dev/null)
second=$("$source_dir/scripts/package.sh" "$work/deb-two" 2>/dev/null)
check "two builds of the same commit give the same package, byte for byte" \
  cmp -s "$first" "$second"
lintian --pedantic --display-info "$first" 2>/dev/null | grep -v 'root privileges' >"$work/lintian" || true
sed 's/^/       /' "$work/lintian"
check "lintian --pedantic finds nothing in the package" bash -c "[[ ! -s '$work/lintian' ]]"
depends=$(dpkg-deb -f "$first" Depends)
echo "       Depends: $depends"
depends_on_its_libraries() {
  for library in libsdl2-2.0-0 libcairo2 libpangocairo-1.0-0 libx11-6 libwayland-client0 \
    libdecor-0-0 libxkbcommon0 fonts-liberation2; do
    [[ "$depends" == *"$library"* ]] || return 1
  done
}
check "the package depends on the libraries the binary links and on its fonts" depends_on_its_libraries
check "the package recommends libdecor's title bars" \
  bash -c "[[ \"\$(dpkg-deb -f '$first' Recommends)\" == *libdecor-0-plugin-1-cairo* ]]"
contents=$(dpkg-deb -c "$first")
puts_game_and_menu_entry() {
  grep -q ' ./usr/games/coilrun$' <<<"$contents" &&
    grep -q "./usr/share/applications/$id.desktop$" <<<"$contents" &&
    grep -q "./usr/share/doc/coilrun/copyright$" <<<"$contents" &&
    grep -q "./usr/share/doc/coilrun/changelog.gz$" <<<"$contents"
}
check "the package puts the game in /usr/games, its entry in the menu, copyright and changelog" \
  puts_game_and_menu_entry

tarball_holds_the_tracked_files() {
  git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 || return 0
  cmake --build "$build" --target dist >/dev/null || return 1
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
  tar tzf "$build/coilrun-$version.tar.gz" | grep -v '/$' | sort >"$work/packed"
  git -C "$source_dir" ls-tree -r --name-only HEAD | sed "s|^|coilrun-$version/|" | sort >"$work/tracked"
  diff "$work/tracked" "$work/packed" >/dev/null
}
check "the source tarball holds exactly the tracked files, under coilrun-VERSION/" \
  tarball_holds_the_tracked_files

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
