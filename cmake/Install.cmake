# The program, its menu entry, icons, AppStream metainfo and manual page, and a Debian package.

set(COILRUN_HOMEPAGE "https://coilrun.org" CACHE STRING "Project home page, for the metainfo")
set(COILRUN_BUGTRACKER_URL "${COILRUN_HOMEPAGE}/issues"
    CACHE STRING "Where bugs are reported, for the metainfo")
set(COILRUN_SOURCE_URL "${COILRUN_HOMEPAGE}/source"
    CACHE STRING "Where the source code is, for the metainfo")
set(COILRUN_SCREENSHOT_URL "${COILRUN_HOMEPAGE}/screenshot.png"
    CACHE STRING "Published address of docs/screenshot.png, for the metainfo")
set(COILRUN_MAINTAINER "The Coilrun developers <developers@coilrun.org>"
    CACHE STRING "Who answers for the package")
option(COILRUN_STRIP_INSTALLED
       "Strip the installed program as Debian policy asks, notes and compiler comment too" OFF)
set(COILRUN_ICON_SIZES 16 22 24 32 48 64 128 256)

configure_file(data/${COILRUN_APP_ID}.metainfo.xml.in ${COILRUN_APP_ID}.metainfo.xml @ONLY)
configure_file(data/coilrun.6 coilrun.6 @ONLY)
add_custom_command(
  OUTPUT coilrun.6.gz
  COMMAND gzip -9nc coilrun.6 > coilrun.6.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/coilrun.6
  COMMENT "Compressing the manual page")

# The package's changelog, from NEWS.
add_custom_command(
  OUTPUT changelog.gz
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/news-to-changelog.sh ${CMAKE_SOURCE_DIR}/NEWS
          ${COILRUN_MAINTAINER} changelog
  COMMAND gzip -9nkf changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/NEWS ${CMAKE_SOURCE_DIR}/scripts/news-to-changelog.sh
  COMMENT "Writing the changelog from NEWS"
  VERBATIM)

# The icon's sizes, rendered from the checked-in SVG; tools/icon.cpp draws that SVG. Only an
# install needs them, so a build of the game alone does without rsvg-convert.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(STATUS "rsvg-convert not found (librsvg2-bin): the icons cannot be rendered, so the "
                 "install and package targets will say so")
  set(RSVG_CONVERT ${CMAKE_COMMAND} -E echo "rsvg-convert is missing: install librsvg2-bin" &&
      false)
endif()
set(COILRUN_ICON_SVG ${CMAKE_SOURCE_DIR}/data/${COILRUN_APP_ID}.svg)
set(COILRUN_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(COILRUN_ICON_FILES)
foreach(size IN LISTS COILRUN_ICON_SIZES)
  set(png ${COILRUN_ICON_DIR}/coilrun-${size}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${COILRUN_ICON_DIR}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${COILRUN_ICON_SVG}
    DEPENDS ${COILRUN_ICON_SVG}
    COMMENT "Rendering the ${size} px icon")
  list(APPEND COILRUN_ICON_FILES ${png})
endforeach()
add_custom_target(coilrun_data ALL DEPENDS ${COILRUN_ICON_FILES} coilrun.6.gz changelog.gz)

install(TARGETS coilrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(COILRUN_STRIP_INSTALLED)
  # CPack's own stripping leaves the .comment and .note sections Debian asks to go.
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/coilrun\"
                COMMAND_ERROR_IS_FATAL ANY)")
endif()
install(FILES data/${COILRUN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${COILRUN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/coilrun.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${COILRUN_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS COILRUN_ICON_SIZES)
  install(FILES ${COILRUN_ICON_DIR}/coilrun-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${COILRUN_APP_ID}.png)
endforeach()
# The license text is in the copyright file, as Debian keeps it.
install(FILES README.md data/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME coilrun)
set(CPACK_PACKAGE_VENDOR "The Coilrun developers")
set(CPACK_PACKAGE_CONTACT "${COILRUN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snake game for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a snake over a board of 30 by 20 cells: it passes through the\n\
edges, grows on food, and the game ends when it bites its own body.\n\
Short tones mark eating and the end of a game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Fontconfig resolves "Arial" to Liberation Sans, metric-compatible; DejaVu covers the rest.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation, fonts-dejavu-core")
# Title bars on compositors that leave them to the window, GNOME's among them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${COILRUN_HOMEPAGE}")
set(CPACK_GENERATOR DEB)
# The source tarball is the `dist` target: exactly the files git tracks.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  set(COILRUN_DIST coilrun-${PROJECT_VERSION})
  add_custom_target(dist
    COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} archive --format=tar.gz
            --prefix=${COILRUN_DIST}/ --output=${CMAKE_BINARY_DIR}/${COILRUN_DIST}.tar.gz HEAD
    COMMENT "Packing the tracked files of HEAD into ${COILRUN_DIST}.tar.gz")
endif()
