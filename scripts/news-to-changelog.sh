#!/usr/bin/env bash
# Writes the NEWS file as a Debian changelog, for the package.
#   scripts/news-to-changelog.sh NEWS MAINTAINER OUT
# NEWS holds, newest first, a heading "Coilrun VERSION, YYYY-MM-DD" per release followed by
# its entries, indented as in a Debian changelog.
set -euo pipefail
news=$1
maintainer=$2
exec >"$3"
version=
day=
sign_off() {
  [[ -z "$version" ]] && return
  printf '\n -- %s  %s\n' "$maintainer" "$(date -u -R -d "$day")"
}
while IFS= read -r line || [[ -n "$line" ]]; do
  if [[ "$line" =~ ^Coilrun\ ([0-9][0-9.]*),\ ([0-9]{4}-[0-9]{2}-[0-9]{2})$ ]]; then
    if [[ -n "$version" ]]; then
      sign_off
      echo
    fi
    version=${BASH_REMATCH[1]}
    day=${BASH_REMATCH[2]}
    printf 'coilrun (%s) unstable; urgency=medium\n\n' "$version"
  elif [[ -n "$line" ]]; then
    printf '%s\n' "$line"
  fi
done <"$news"
sign_off
