#!/usr/bin/env bash
# The boundary check fails for each kind of crossing it is there to catch: each put into a copy
# of the sources, one at a time, turns it red, and the copy as it is passes.
#   boundary_catches.sh SOURCE_DIR
set -uo pipefail
source_dir=$(realpath "$1")
check="$source_dir/tests/boundary.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

copy_sources() {
  cp -r "$source_dir/src" "$source_dir/include" "$source_dir/cmake" "$source_dir/CMakeLists.txt" \
    "$work/copy/"
}

# A fresh copy of the sources with LINE added to FILE: the check must fail for REASON.
#   crossing REASON FILE LINE
crossing() {
  rm -rf "$work/copy"
  mkdir -p "$work/copy"
  copy_sources
  printf '%s\n' "$3" >>"$work/copy/$2"
  if bash "$check" "$work/copy" >"$work/said" 2>&1; then
    echo "FAIL - the check let this pass: $1"
    status=1
  elif ! grep -q "FAIL - " "$work/said"; then
    echo "FAIL - the check failed without saying why: $1"
    status=1
  fi
}

rm -rf "$work/copy" && mkdir -p "$work/copy" && copy_sources
bash "$check" "$work/copy" >/dev/null || { echo "FAIL - the sources as they are do not pass"; status=1; }
crossing "the game including a private header" src/game/rules.cpp '#include "toolkit/paint/paint.hpp"'
crossing "the toolkit naming the game" src/toolkit/window/loop.cpp '// snake'
crossing "a core including a driver" src/toolkit/window/window.cpp \
  '#include "toolkit/window/x11/x11_platform.hpp"'
crossing "a core including a system part" src/toolkit/sound/tone.cpp \
  '#include "toolkit/system/posix/end_signals.hpp"'
crossing "a core including the seams" src/toolkit/window/window.cpp '#include "toolkit/testing.hpp"'
crossing "a driver including another driver" src/toolkit/window/x11/x11_platform.cpp \
  '#include "toolkit/paint/cairo/cairo_rasterizer.hpp"'
crossing "a driver including another subsystem's core" src/toolkit/sound/sdl/sdl_sound_device.cpp \
  '#include "toolkit/window/platform.hpp"'
crossing "a driver including a driver of its own subsystem" src/toolkit/window/x11/x11_server.cpp \
  '#include "toolkit/window/wayland/wayland_platform.hpp"'
crossing "system/ including a core" src/toolkit/system/posix/end_signals.cpp \
  '#include "toolkit/window/platform.hpp"'
crossing "system/ including the painter" src/toolkit/system/win32/win32_dib_section.hpp \
  '#include "toolkit/paint/paint.hpp"'
crossing "frames/ including a core" src/toolkit/frames/pixels.cpp '#include "toolkit/paint/paint.hpp"'
crossing "two cores including each other" src/toolkit/pads/pad_reader.cpp \
  '#include "toolkit/window/platform.hpp"'
crossing "a core including another subsystem's null driver" src/toolkit/window/window.cpp \
  '#include "toolkit/pads/headless/no_pads.hpp"'
crossing "a part of the toolkit of two folders" cmake/Linux.cmake \
  'toolkit_part(window/x11 x11_pixels.cpp ../wayland/wayland_window.cpp)'
crossing "a part of the toolkit made outside toolkit_part" cmake/Linux.cmake \
  'add_library(toolkit_extra OBJECT src/toolkit/paint/paint.cpp src/toolkit/sound/tone.cpp)'
crossing "the testing library building a file of another folder" CMakeLists.txt \
  'add_library(toolkit_testing STATIC src/toolkit/testing/picture.cpp src/toolkit/paint/paint.cpp)'
((status == 0)) && echo "ok - the boundary check fails for every kind of crossing"
exit "$status"
