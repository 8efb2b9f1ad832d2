#!/usr/bin/env bash
# The lines between the parts, as the folders draw them, every include running down:
# - the game (src/game, src/display, src/controls, src/app) includes only the toolkit's public
#   headers (include/toolkit), and the toolkit, its page scripts too, names nothing of the game;
# - frames/ (frames and their pixels) includes only itself, and drivers/ (what a table of
#   drivers is) and clock/ (the milliseconds until a time) nothing of the toolkit: they lie
#   under everything else;
# - system/ includes only itself, frames/ and the public headers;
# - a subsystem's core (the files of src/toolkit/window, paint, sound, pads) includes the other
#   cores, frames/, drivers/, clock/ and its own null driver (its headless/), which it chooses
#   itself; never another driver, system/ or the test seams; and no two cores include each
#   other;
# - a driver (a folder inside a subsystem) includes only its own folder, its subsystem's core,
#   frames/, drivers/, clock/, system/ and the public headers;
# - only the testing library (src/toolkit/testing) includes the test seams' header;
# - each part of the toolkit the build makes is one folder (toolkit_part in the CMake files).
# Only the drivers' tables of each system (src/toolkit/choices) and the testing library reach
# across.
#   boundary.sh SOURCE_DIR
set -uo pipefail
shopt -s extglob
cd "$1" || exit 2
status=0
fail() {
  echo "FAIL - $*"
  status=1
}

# What each file includes of the toolkit, as FILE:HEADER lines.
includes_of() {
  grep -H -o '#include "toolkit/[^"]*"' "$@" 2>/dev/null | sed 's/#include "\(.*\)"/\1/'
}
public() { [[ -f "include/$1" && "$1" != toolkit/testing.hpp ]]; }
sources_in() { find "$@" -name '*.[ch]pp' 2>/dev/null; }
SUBSYSTEMS=(window paint sound pads)

check_game() {
  local file header
  while IFS=: read -r file header; do
    [[ -f "include/$header" ]] || fail "$file includes $header, which is the toolkit's own"
  done < <(includes_of $(sources_in src/game src/display src/controls src/app))
  local names
  if names=$(grep -rn -i -E 'coilrun|snake' src/toolkit include/toolkit); then
    fail "the toolkit names the game:"
    echo "$names"
  fi
}

# FILEs may include only what PATTERN matches (a case pattern, its choices apart by |) and the
# public headers; WHAT says what they are.
#   only_includes WHAT PATTERN FILE...
only_includes() {
  local what=$1 pattern=$2 file header
  shift 2
  while IFS=: read -r file header; do
    public "$header" && continue
    # shellcheck disable=SC2254
    case "$header" in
      @($pattern)) continue ;;
    esac
    fail "$file, $what, includes $header"
  done < <(includes_of "$@")
}

check_bottom() {
  only_includes "of frames/" "toolkit/frames/*" $(sources_in src/toolkit/frames)
  only_includes "of drivers/" "" $(sources_in src/toolkit/drivers)
  only_includes "of clock/" "" $(sources_in src/toolkit/clock)
  only_includes "of system/" "toolkit/system/*|toolkit/frames/*" $(sources_in src/toolkit/system)
}

check_cores() {
  local subsystem cores
  cores=$(printf 'toolkit/%s/+([^/])|' "${SUBSYSTEMS[@]}")
  for subsystem in "${SUBSYSTEMS[@]}"; do
    only_includes "of the $subsystem core" \
      "${cores}toolkit/frames/*|toolkit/drivers/*|toolkit/clock/*|toolkit/$subsystem/headless/*" \
      src/toolkit/$subsystem/*.[ch]pp
  done
  # Which cores each core includes, as "A B" lines; a pair both ways is a loop.
  local pairs a b
  pairs=$(for subsystem in "${SUBSYSTEMS[@]}"; do
    includes_of src/toolkit/$subsystem/*.[ch]pp | sed -n "s#^[^:]*:toolkit/\([a-z]*\)/[^/]*\$#$subsystem \1#p"
  done | sort -u)
  while read -r a b; do
    [[ -n "$a" && "$a" != "$b" ]] && grep -qx "$b $a" <<<"$pairs" && [[ "$a" < "$b" ]] &&
      fail "the $a and $b cores include each other"
  done <<<"$pairs"
}

check_drivers() {
  local driver subsystem
  for driver in src/toolkit/{window,paint,sound,pads}/*/; do
    driver=${driver%/}
    subsystem=$(basename "$(dirname "$driver")")
    only_includes "a $subsystem driver" \
      "toolkit/${driver#src/toolkit/}/*|toolkit/$subsystem/+([^/])|toolkit/frames/*|toolkit/drivers/*|toolkit/clock/*|toolkit/system/*" \
      $(sources_in "$driver")
  done
}

check_seams() {
  local file
  for file in $(grep -rl '#include "toolkit/testing.hpp"' src include 2>/dev/null); do
    [[ "$file" == src/toolkit/testing/* ]] || fail "$file, which ships, includes the test seams"
  done
}

# Every library of the toolkit's is made by toolkit_part, of one folder's files, and no
# toolkit_part names a file outside its folder.
check_parts() {
  local file call
  for file in CMakeLists.txt cmake/*.cmake; do
    [[ -f "$file" ]] || continue
    while IFS= read -r call; do
      [[ "$call" =~ ^add_library\((toolkit|toolkit_testing)[[:space:]] ]] ||
        fail "$file makes a part of the toolkit outside toolkit_part: $call"
    done < <(grep -o 'add_library(toolkit[A-Za-z0-9_]*[[:space:]]' "$file")
    while IFS= read -r call; do
      [[ "$call" =~ ^toolkit_part\(([^[:space:]]+)[[:space:]]+([^/]*)\)$ ]] ||
        fail "$file: a part of the toolkit mixes folders: $call"
    done < <(tr '\n' ' ' <"$file" | grep -o 'toolkit_part([^)]*)' | grep -v '^toolkit_part(folder)' | tr -s ' ')
  done
  local testing
  testing=$(tr '\n' ' ' <CMakeLists.txt 2>/dev/null | grep -o 'add_library(toolkit_testing[^)]*)')
  for file in $testing; do
    [[ "$file" == src/* && "$file" != src/toolkit/testing/* ]] &&
      fail "toolkit_testing builds $file, outside src/toolkit/testing"
  done
}

check_game
check_bottom
check_cores
check_drivers
check_seams
check_parts
((status == 0)) && echo "ok - the game sees only the toolkit's public headers, the toolkit names nothing of the game, every include runs down (no core includes another's driver, no two cores each other, each driver only its core, system/ and what lies below), each part is one folder, and only the testing library includes the seams"
exit "$status"
