enable_language(RC)
# The Windows toolkit: user32 for the window, GDI to paint, WASAPI for sound; the exe linked
# statically, with its icon, version and manifest.
toolkit_part(window/win32 win32_keys.cpp win32_platform.cpp)
toolkit_part(paint/gdi gdi_rasterizer.cpp)
toolkit_part(sound/wasapi wasapi_sound_device.cpp)
# XInput is loaded at run time, the one of three the system has: nothing is linked.
toolkit_part(pads/xinput xinput_pads.cpp)
toolkit_part(system/win32 win32_dib_section.cpp win32_handles.cpp end_requests.cpp)
toolkit_part(choices windows.cpp)
set(COILRUN_SYSTEM_OBJECTS)
set(COILRUN_SYSTEM_LIBRARIES user32 gdi32 ole32)
set(COILRUN_STREAMS_SOURCE src/app/streams_win32.cpp)
foreach(part IN LISTS COILRUN_TOOLKIT_PARTS)
  # The Windows 10 API: per-monitor DPI, high-resolution timers.
  target_compile_definitions(${part} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE
                             _WIN32_WINNT=0x0A00 WINVER=0x0A00)
endforeach()
# The C and C++ runtimes inside the exe, so that it needs no DLL beside it; no link time in
# its header, so that a build of one commit is the same bytes every time.
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)

# The icon from the game's own SVG, at the sizes Explorer and the task bar ask for.
set(COILRUN_ICO ${CMAKE_CURRENT_BINARY_DIR}/coilrun.ico)
set(COILRUN_ICO_PNGS)
foreach(size 16 24 32 48 64 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/ico/coilrun-${size}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/ico
    COMMAND rsvg-convert -w ${size} -h ${size} -o ${png}
            ${CMAKE_CURRENT_SOURCE_DIR}/data/org.coilrun.coilrun.svg
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/org.coilrun.coilrun.svg VERBATIM)
  list(APPEND COILRUN_ICO_PNGS ${png})
endforeach()
# 32-bit entries: without -b 32 icotool falls back to 4-bit palettes.
add_custom_command(OUTPUT ${COILRUN_ICO} COMMAND icotool -c -b 32 -o ${COILRUN_ICO} ${COILRUN_ICO_PNGS}
                   DEPENDS ${COILRUN_ICO_PNGS} VERBATIM)
configure_file(data/windows/coilrun.rc.in ${CMAKE_CURRENT_BINARY_DIR}/coilrun.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/coilrun.rc PROPERTIES
                            OBJECT_DEPENDS "${COILRUN_ICO};${CMAKE_CURRENT_SOURCE_DIR}/data/windows/coilrun.manifest")
set(COILRUN_EXE_RESOURCES ${CMAKE_CURRENT_BINARY_DIR}/coilrun.rc)

include(cmake/WindowsPackages.cmake)
