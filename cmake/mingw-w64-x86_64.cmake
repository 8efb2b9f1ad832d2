# Cross-builds the Windows game with Debian's MinGW-w64 (GCC, POSIX threads), linked statically
# so the exe needs no DLL beside it, and runs what it builds under Wine:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(COILRUN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${COILRUN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${COILRUN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${COILRUN_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${COILRUN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian's wine64 is not on PATH.
find_program(COILRUN_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(COILRUN_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${COILRUN_WINE64})
endif()
