#!/usr/bin/env bash
# Makes the zip of the site to publish: one folder holding the site as build-web/site has it,
# the same bytes from every build of a commit (fixed dates, order and attributes).
#   scripts/web-zip.sh OUT.zip FOLDER SITE_DIR
set -euo pipefail
out=$1 folder=$2 site=$3
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null || stat -c %Y "$site/index.html")
fi
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$folder"
cp "$site"/* "$stage/$folder/"
chmod 0644 "$stage/$folder"/*
chmod 0755 "$stage/$folder"
touch -h -d "@$SOURCE_DATE_EPOCH" "$stage/$folder" "$stage/$folder"/*
rm -f "$out"
# Zip keeps local times: the same in every time zone only in one; the files in a fixed order,
# no entries for folders, no extra attributes.
mapfile -t files < <(cd "$stage" && LC_ALL=C ls "$folder" | sed "s|^|$folder/|")
(cd "$stage" && TZ=UTC LC_ALL=C zip -q -X -D "$out" "${files[@]}")
