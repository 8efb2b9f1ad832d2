#!/usr/bin/env bash
# The Windows packages as a player meets them, under Wine in a private X server: the MSI
# installed silently, the game started from its Start Menu shortcut, a newer version installed
# over it, then uninstalled with nothing left; the portable zip listed, unpacked and run.
# Usage: install.sh BUILD_DIR PROBE WINE_RUN VERSION NEWER_VERSION
BUILD=$1
WINE_RUN=$3
VERSION=$4
NEWER=$5
source "$(dirname "$0")/../e2e/lib/desktop_suite.sh" "$BUILD/coilrun.exe" "$2"
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
MSI=$BUILD/coilrun-$VERSION-x64.msi
ZIP=$BUILD/coilrun-$VERSION-x64.zip
TELL=$BUILD/tests/coilrun_tell.exe
for made in "$MSI" "$ZIP" "$TELL"; do
  [[ -f "$made" ]] || { echo "install: build the msi and zip targets first ($made is missing)"; exit 1; }
done

export COILRUN_WINE_ROOT=$WORK/wine
mkdir -p "$COILRUN_WINE_ROOT"
PREFIX=$COILRUN_WINE_ROOT/prefix
wine_run() { "$WINE_RUN" "$@"; }
windows_path() { echo "Z:${1//\//\\}"; }
PROGRAM=$PREFIX/drive_c/Program\ Files/Coilrun
# Wine names the Windows user after the Linux one.
MENU=$PREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

start_x
wine_run reg query 'HKCU\Control Panel\Desktop' >/dev/null 2>&1 || true

# The newer version: the same files, built into an MSI of a higher version, as a later release.
newer_msi() {
  local stage=$WORK/newer
  mkdir -p "$stage"
  cp "$BUILD/packaging/msi/coilrun.exe" "$BUILD/packaging/msi/LICENSE.txt" \
    "$BUILD/packaging/msi/coilrun.ico" "$stage/"
  (cd "$stage" && wixl -a x64 -D Version="$NEWER" -o "$WORK/coilrun-$NEWER-x64.msi" \
    "$SOURCE/data/windows/coilrun.wxs" 2>/dev/null)
}
msiexec() { wine_run msiexec "$1" "$(windows_path "$2")" /qn; }

installed_files() { (cd "$PROGRAM" 2>/dev/null && ls -A) | tr '\n' ' '; }
# Asked twice when the first answer is empty: on a busy machine reg.exe now and then gets no
# answer from Wine's server in time.
uninstall_entries() {
  local entries
  entries=$(wine_run reg query "$UNINSTALL" /s 2>/dev/null | tr -d '\r')
  [[ -n "$entries" ]] || entries=$(wine_run reg query "$UNINSTALL" /s 2>/dev/null | tr -d '\r')
  echo "$entries"
}
entries_named_coilrun() { uninstall_entries | grep -c 'DisplayName *REG_SZ *Coilrun$' || true; }
entry_value() { uninstall_entries | awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }

installs() {
  msiexec /i "$MSI" || return 1
  echo "       installed: $(installed_files)"
  [[ "$(installed_files)" == "LICENSE.txt coilrun.exe " ]] && [[ -f "$MENU/Coilrun.lnk" ]]
}
check "the MSI installs silently: the game and its licence in Program Files\\Coilrun, a Start Menu shortcut" \
  installs

entry_is_complete() {
  local entries version publisher
  entries=$(entries_named_coilrun) version=$(entry_value DisplayVersion)
  publisher=$(entry_value Publisher)
  echo "       $entries entry: $(entry_value DisplayName), $version, $publisher"
  [[ "$entries" == 1 && "$version" == "$VERSION" && "$publisher" == "The Coilrun developers" ]] &&
    wine_run reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null |
    grep -q 'ProductIcon.*coilrun\.ico'
}
check "its uninstall entry has the game's name, version, publisher and icon" entry_is_complete

# The games of this suite's own prefix: another run's Windows suites may play beside it.
own_games() {
  local pid
  for pid in $(pgrep -f 'coilrun\.exe'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$COILRUN_WINE_ROOT/prefix" &&
      echo "$pid"
  done
}
game_of_the_shortcut() {
  # As Explorer opens it: by its path on drive C:, where the shortcut resolves.
  local link
  link=$(wine_run winepath -w "$MENU/Coilrun.lnk" 2>/dev/null | tr -d '\r')
  wine_run start "$link" >"$WORK/game.log" 2>&1
  WID=$(timeout 20 xdotool search --sync --onlyvisible --name 'Coilrun' | head -1)
  [[ -n "$WID" ]] || { echo "       no window"; return 1; }
  # The process is the installed exe.
  local found=0 pid
  for pid in $(own_games); do
    tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q 'Program Files.Coilrun.coilrun\.exe' && found=1
  done
  within 10 find_picture && ((found)) && within 2 has_drawn_a_snake
}
# Wine beside busy cores has taken more than 5 s to end the program it was told to close.
closes() {
  local told
  told=$(wine_run "$TELL" close 2>&1) || echo "       coilrun_tell could not tell it: $told"
  gone() { [[ -z "$(own_games)" ]]; }
  within 10 gone || {
    echo "       still running 10 s after it was told to close:"
    for pid in $(own_games); do echo "       | $pid $(tr '\0' ' ' <"/proc/$pid/cmdline")"; done
    return 1
  }
}
check "started from the shortcut, the installed game shows its window" game_of_the_shortcut
check "and closes" closes

upgrades() {
  newer_msi || { echo "       wixl could not build $NEWER"; return 1; }
  msiexec /i "$WORK/coilrun-$NEWER-x64.msi" || return 1
  local files entries version
  files=$(installed_files) entries=$(entries_named_coilrun) version=$(entry_value DisplayVersion)
  echo "       installed: $files; entries: $entries, $version"
  [[ "$files" == "LICENSE.txt coilrun.exe " && "$entries" == 1 && "$version" == "$NEWER" ]]
}
check "a newer version installed over it replaces it: one copy, one uninstall entry, the new version" \
  upgrades

leaves_nothing() {
  msiexec /x "$WORK/coilrun-$NEWER-x64.msi" || return 1
  local left
  left=$(find "$PREFIX/drive_c" -iname '*coilrun*' 2>/dev/null)
  [[ -n "$left" ]] && echo "       left: $left"
  [[ -z "$left" && ! -e "$PROGRAM" && "$(entries_named_coilrun)" == 0 ]]
}
check "uninstalled, nothing of it is left in the prefix: no files, no shortcut, no entry" leaves_nothing

nothing_in_the_linux_home() {
  local made
  made=$(find "$COILRUN_WINE_ROOT/home" -name '*.desktop' -o -name '*oilrun*' 2>/dev/null)
  [[ -z "$made" ]] || echo "       made: $made"
  [[ -z "$made" ]]
}
check "nothing was written to the Linux home, no menu entry of Wine's" nothing_in_the_linux_home

zip_lists() {
  local listed
  listed=$(unzip -Z1 "$ZIP" | tr '\n' ' ')
  echo "       $listed"
  [[ "$listed" == "coilrun-$VERSION-x64/LICENSE.txt coilrun-$VERSION-x64/README.txt coilrun-$VERSION-x64/coilrun.exe " ]]
}
check "the zip holds the exe, the licence and a read-me, in one folder" zip_lists

zip_is_reproducible() {
  "$SOURCE/scripts/windows-zip.sh" "$WORK/again.zip" "coilrun-$VERSION-x64" \
    "$BUILD/packaging/coilrun.exe" "$SOURCE/LICENSE" "$SOURCE/data/windows/README.txt" &&
    cmp "$ZIP" "$WORK/again.zip"
}
check "the zip made again is the same bytes" zip_is_reproducible

unpacked_runs() {
  mkdir -p "$WORK/portable"
  (cd "$WORK/portable" && unzip -q "$ZIP") || return 1
  wine_run "$WORK/portable/coilrun-$VERSION-x64/coilrun.exe" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  WID=$(timeout 20 xdotool search --sync --onlyvisible --name 'Coilrun' | head -1)
  [[ -n "$WID" ]] && within 10 find_picture && within 2 has_drawn_a_snake || return 1
  local asked=$EPOCHREALTIME
  wine_run "$TELL" close >/dev/null 2>&1
  await_end 5 "$asked" && [[ $ENDED_STATUS == 0 ]]
}
check "unpacked anywhere, its exe runs and closes with status 0" unpacked_runs

finish
