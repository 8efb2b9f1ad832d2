# The Linux toolkit: Xlib and Wayland, Cairo with Pango, SDL's audio, and what POSIX needs.
find_package(PkgConfig REQUIRED)
# SDL's audio, on the toolkit's audio thread, and its game controllers, read by the loop.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
# The font map under PangoCairo, whose cache of fonts at every scale the painter empties.
pkg_check_modules(PANGOFT2 REQUIRED IMPORTED_TARGET pangoft2)
# Asked whether there is any font at all.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The two ways to a desktop: X11 through Xlib, Wayland through libwayland-client with
# libdecor's decorations and xkbcommon's keys.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(LIBDECOR REQUIRED IMPORTED_TARGET libdecor-0)
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
pkg_check_modules(WAYLAND_PROTOCOLS REQUIRED wayland-protocols)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_check_modules(WAYLAND_SCANNER REQUIRED wayland-scanner)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)


# Client code for the Wayland protocols beyond the core, generated from Debian's XML.
set(COILRUN_PROTOCOLS
  stable/viewporter/viewporter.xml
  staging/fractional-scale/fractional-scale-v1.xml)
set(COILRUN_PROTOCOL_DIR ${CMAKE_CURRENT_BINARY_DIR}/protocols)
file(MAKE_DIRECTORY ${COILRUN_PROTOCOL_DIR})
set(COILRUN_PROTOCOL_SOURCES)
foreach(protocol IN LISTS COILRUN_PROTOCOLS)
  get_filename_component(name ${protocol} NAME_WE)
  set(xml ${WAYLAND_PROTOCOLS_DIR}/${protocol})
  add_custom_command(
    OUTPUT ${COILRUN_PROTOCOL_DIR}/${name}-client-protocol.h ${COILRUN_PROTOCOL_DIR}/${name}-protocol.c
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${COILRUN_PROTOCOL_DIR}/${name}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${COILRUN_PROTOCOL_DIR}/${name}-protocol.c
    DEPENDS ${xml} VERBATIM)
  list(APPEND COILRUN_PROTOCOL_SOURCES ${COILRUN_PROTOCOL_DIR}/${name}-client-protocol.h
       ${COILRUN_PROTOCOL_DIR}/${name}-protocol.c)
endforeach()
# The generated code is C; it is compiled as such, outside the warnings the project's own
# code answers to.
add_library(coilrun_protocols OBJECT ${COILRUN_PROTOCOL_SOURCES})
target_link_libraries(coilrun_protocols PRIVATE PkgConfig::WAYLAND)
set_target_properties(coilrun_protocols PROPERTIES POSITION_INDEPENDENT_CODE ON)

toolkit_part(paint/cairo cairo_rasterizer.cpp)
target_link_libraries(toolkit_paint_cairo PRIVATE PkgConfig::CAIRO PkgConfig::PANGOCAIRO
                      PkgConfig::PANGOFT2 PkgConfig::FONTCONFIG)
toolkit_part(sound/sdl sdl_sound_device.cpp)
target_link_libraries(toolkit_sound_sdl PRIVATE PkgConfig::SDL2)
toolkit_part(pads/sdl sdl_pads.cpp)
target_link_libraries(toolkit_pads_sdl PRIVATE PkgConfig::SDL2)
toolkit_part(window/x11 x11_pixels.cpp x11_server.cpp x11_properties.cpp x11_platform.cpp)
target_link_libraries(toolkit_window_x11 PRIVATE PkgConfig::X11)
toolkit_part(window/wayland wayland_xkb_keys.cpp wayland_shm_buffers.cpp wayland_keyboard.cpp
             wayland_connection.cpp wayland_window.cpp wayland_platform.cpp)
target_include_directories(toolkit_window_wayland PRIVATE ${COILRUN_PROTOCOL_DIR})
# Its protocol headers are generated first.
add_dependencies(toolkit_window_wayland coilrun_protocols)
target_link_libraries(toolkit_window_wayland PRIVATE PkgConfig::WAYLAND PkgConfig::LIBDECOR
                      PkgConfig::XKBCOMMON)
toolkit_part(choices linux.cpp)
# It makes the Cairo rasterizer, whose header names Cairo's types.
target_link_libraries(toolkit_choices PRIVATE PkgConfig::CAIRO PkgConfig::PANGOCAIRO)
toolkit_part(system/posix end_signals.cpp sound_server.cpp stderr_capture.cpp)
# SDL's one owner, for the sound and the pads.
toolkit_part(system/sdl sdl_library.cpp)
target_link_libraries(toolkit_system_sdl PRIVATE PkgConfig::SDL2)
set(COILRUN_SYSTEM_OBJECTS coilrun_protocols)
set(COILRUN_SYSTEM_LIBRARIES PkgConfig::SDL2 PkgConfig::CAIRO PkgConfig::PANGOCAIRO
                             PkgConfig::PANGOFT2 PkgConfig::FONTCONFIG PkgConfig::X11
                             PkgConfig::WAYLAND PkgConfig::LIBDECOR PkgConfig::XKBCOMMON
                             ${CMAKE_DL_LIBS})
set(COILRUN_STREAMS_SOURCE src/app/streams_posix.cpp)

# Tools and tests that look at pictures use the painter, and so Cairo, directly.
add_library(coilrun_painting INTERFACE)
target_link_libraries(coilrun_painting INTERFACE toolkit PkgConfig::CAIRO PkgConfig::PANGOCAIRO)
target_include_directories(coilrun_painting INTERFACE src)

