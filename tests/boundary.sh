#!/usr/bin/env bash
# The lines between the parts, as the folders draw them:
# - the game (src/game, src/display, src/controls, src/app) includes only the toolkit's public
#   headers (include/toolkit), and the toolkit, its page scripts too, names nothing of the game;
# - a subsystem's core (the files of src/toolkit/window, paint, sound, pads) includes no driver, no
#   system part and no test seam, only the other cores and the table of choices that a system
#   fills in;
# - a driver (a folder inside a subsystem) includes only its own folder, its subsystem's core,
#   system/ and the public headers, and a window driver the frames it paints into
#   (paint/pixels.hpp), which platforms and rasterizers trade in;
# - system/ includes only itself, the public headers and those frames;
# - only the testing library (src/toolkit/testing) includes the test seams' header.
# Only the choices of each system (src/toolkit/choices) and the testing library reach across.
#   boundary.sh SOURCE_DIR
set -uo pipefail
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
public() { [[ -f "include/$1" ]]; }
sources_in() { find "$@" -name '*.[ch]pp' 2>/dev/null; }

check_game() {
  local file header
  while IFS=: read -r file header; do
    public "$header" || fail "$file includes $header, which is the toolkit's own"
  done < <(includes_of $(sources_in src/game src/display src/controls src/app))
  local names
  if names=$(grep -rn -i -E 'coilrun|snake' src/toolkit include/toolkit); then
    fail "the toolkit names the game:"
    echo "$names"
  fi
}

check_cores() {
  local subsystem file header
  for subsystem in window paint sound pads; do
    while IFS=: read -r file header; do
      public "$header" && [[ "$header" != toolkit/testing.hpp ]] && continue
      case "$header" in
        toolkit/window/*/* | toolkit/paint/*/* | toolkit/sound/*/* | toolkit/pads/*/*) ;;
        toolkit/choices.hpp | toolkit/window/* | toolkit/paint/* | toolkit/sound/* | toolkit/pads/*) continue ;;
      esac
      fail "$file, of the $subsystem core, includes $header"
    done < <(includes_of src/toolkit/$subsystem/*.[ch]pp)
  done
}

check_drivers() {
  local driver subsystem file header
  for driver in src/toolkit/{window,paint,sound,pads}/*/; do
    driver=${driver%/}
    subsystem=$(basename "$(dirname "$driver")")
    while IFS=: read -r file header; do
      public "$header" && [[ "$header" != toolkit/testing.hpp ]] && continue
      case "$header" in
        toolkit/${driver#src/toolkit/}/*) continue ;;
        toolkit/system/*) continue ;;
        toolkit/$subsystem/*/*) ;;
        toolkit/$subsystem/*) continue ;;
        toolkit/paint/pixels.hpp) [[ "$subsystem" == window ]] && continue ;;
      esac
      fail "$file, a $subsystem driver, includes $header"
    done < <(includes_of $(sources_in "$driver"))
  done
}

check_system() {
  local file header
  while IFS=: read -r file header; do
    public "$header" && [[ "$header" != toolkit/testing.hpp ]] && continue
    case "$header" in
      toolkit/system/* | toolkit/paint/pixels.hpp) continue ;;
    esac
    fail "$file, of system/, includes $header"
  done < <(includes_of $(sources_in src/toolkit/system))
}

check_seams() {
  local file
  for file in $(grep -rl '#include "toolkit/testing.hpp"' src include 2>/dev/null); do
    [[ "$file" == src/toolkit/testing/* ]] || fail "$file, which ships, includes the test seams"
  done
}

check_game
check_cores
check_drivers
check_system
check_seams
((status == 0)) && echo "ok - the game sees only the toolkit's public headers, the toolkit names nothing of the game, no core includes a driver, each driver only its core and system/, and only the testing library the seams"
exit "$status"
