#!/usr/bin/env bash
# Makes the portable zip of the Windows game: one folder with the exe, the licence and a short
# read-me, the same bytes from every build of a commit (fixed dates, order and attributes).
#   scripts/windows-zip.sh OUT.zip FOLDER EXE LICENSE README
set -euo pipefail
out=$1 folder=$2 exe=$3 licence=$4 readme=$5
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null || stat -c %Y "$licence")
fi
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$folder"
cp "$exe" "$stage/$folder/coilrun.exe"
# Windows' own line ends, for Notepad.
sed 's/$/\r/' "$licence" >"$stage/$folder/LICENSE.txt"
sed 's/$/\r/' "$readme" >"$stage/$folder/README.txt"
chmod 0644 "$stage/$folder"/*
chmod 0755 "$stage/$folder"
touch -h -d "@$SOURCE_DATE_EPOCH" "$stage/$folder" "$stage/$folder"/*
rm -f "$out"
# Zip keeps local times: the same in every time zone only in one; the files in a fixed order,
# no entries for folders, no extra attributes.
(cd "$stage" && TZ=UTC LC_ALL=C zip -q -X -D "$out" "$folder/LICENSE.txt" "$folder/README.txt" \
  "$folder/coilrun.exe")
