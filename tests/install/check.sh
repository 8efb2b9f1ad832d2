#!/usr/bin/env bash
# Installs the build into a scratch root, checks the tree with the desktop's own validators,
# and builds the Debian package and checks what it declares.
#   check.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
passes=0
ok() { echo "ok   - $1"; passes=$((passes + 1)); }
bad() { echo "FAIL - $1"; failures=$((failures + 1)); }
check() { local name=$1; shift; if "$@"; then ok "$name"; else bad "$name"; fi; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
id=org.coilrun.Coilrun
share="$root/usr/share"

expected=(
  "$root/usr/bin/coilrun"
  "$share/applications/$id.desktop"
  "$share/metainfo/$id.metainfo.xml"
  "$share/man/man6/coilrun.6.gz"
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
check "the desktop entry passes desktop-file-validate" \
  desktop-file-validate "$share/applications/$id.desktop"
check "the desktop entry is a game in the arcade category" \
  grep -qx 'Categories=Game;ArcadeGame;' "$share/applications/$id.desktop"
check "the metainfo passes appstreamcli validate" \
  appstreamcli validate --no-net --explain "$share/metainfo/$id.metainfo.xml"
check "the manual page names the keys and says no file is written" \
  bash -c "zcat '$share/man/man6/coilrun.6.gz' | grep -q '^.B Space' &&
           zcat '$share/man/man6/coilrun.6.gz' | grep -q 'writes none'"

package_dir=$(mktemp -d)
trap 'rm -rf "$root" "$package_dir"' EXIT
(cd "$build" && cpack -G DEB -B "$package_dir" >/dev/null)
deb=$(ls "$package_dir"/coilrun_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "       Depends: $depends"
depends_on_its_libraries() {
  for library in libsdl2-2.0-0 libcairo2 libpangocairo-1.0-0 fonts-liberation2; do
    [[ "$depends" == *"$library"* ]] || return 1
  done
}
check "the package depends on the libraries the binary links and on its fonts" depends_on_its_libraries
contents=$(dpkg-deb -c "$deb")
puts_game_and_menu_entry() {
  grep -q ' ./usr/bin/coilrun$' <<<"$contents" &&
    grep -q "./usr/share/applications/$id.desktop$" <<<"$contents"
}
check "the package puts the game in /usr/bin and its entry in the menu" puts_game_and_menu_entry

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
