# The page: the browser's canvas, text, keys, Web Audio and gamepads, reached through the page's scripts; one HTML
# file holding the game, which plays opened from disk as well as served.

# Emscripten's JS optimizer, run by node as the page is linked, needs acorn, which Debian keeps
# where a node of another origin does not look.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
# Optimised across the whole program at link time, for speed as each file is compiled and for
# size as they are joined: under node (bench/page_paint_bench.cpp) a tick takes 4.7 us with 3
# cells and 25 us with 597, where -O3 throughout took 4.6 and 22 us for a page of 163 KB, and
# -Os throughout 17 and 152 us. The page is 149 KB so, with emmalloc, whose code is a third of
# dlmalloc's: the game allocates nothing a tick once it runs.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -flto=full -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz -flto=full")
toolkit_part(window/web web_platform.cpp web_keys.cpp)
toolkit_part(paint/web web_rasterizer.cpp)
toolkit_part(sound/web web_audio.cpp)
toolkit_part(pads/web web_pads.cpp)
toolkit_part(choices web.cpp)
set(COILRUN_SYSTEM_OBJECTS)
set(COILRUN_SYSTEM_LIBRARIES)
set(COILRUN_STREAMS_SOURCE src/app/streams_web.cpp)
set(COILRUN_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/src/toolkit/window/web)
# The page's scripts, each beside its C++ side, in this order: the first makes the toolkit's
# object in the page, the others add to it.
set(COILRUN_PAGE_SCRIPTS
  ${COILRUN_WEB_DIR}/page_window.js
  ${COILRUN_WEB_DIR}/page_loop.js
  ${CMAKE_CURRENT_SOURCE_DIR}/src/toolkit/paint/web/page_text.js
  ${CMAKE_CURRENT_SOURCE_DIR}/src/toolkit/sound/web/page_audio.js
  ${CMAKE_CURRENT_SOURCE_DIR}/src/toolkit/pads/web/page_pads.js
  ${CMAKE_CURRENT_SOURCE_DIR}/data/web/offline.js)
set(COILRUN_PAGE_PRE_JS)
foreach(script IN LISTS COILRUN_PAGE_SCRIPTS)
  # Kept as pairs: CMake drops an option it has seen before.
  list(APPEND COILRUN_PAGE_PRE_JS "SHELL:--pre-js ${script}")
endforeach()
set(COILRUN_WEB_LINK_OPTIONS
  # A split .js and .wasm is refused from file://; one file is not.
  -sSINGLE_FILE=1
  # Emscripten 3.1.6's HTML minifier breaks at -O1 and above.
  -sMINIFY_HTML=0
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sMALLOC=emmalloc
  -sEXPORTED_FUNCTIONS=_main,_toolkit_key,_toolkit_pointer,_toolkit_repaint,_toolkit_step
  -sEXPORTED_RUNTIME_METHODS=ccall
  ${COILRUN_PAGE_PRE_JS}
  --shell-file ${COILRUN_WEB_DIR}/shell.html)
