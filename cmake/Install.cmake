# The program, its menu entry, icons, AppStream metainfo and manual page, and a Debian package.

set(COILRUN_HOMEPAGE "https://coilrun.org" CACHE STRING "Project home page, for the metainfo")
set(COILRUN_SCREENSHOT_URL "${COILRUN_HOMEPAGE}/screenshot.png"
    CACHE STRING "Published address of docs/screenshot.png, for the metainfo")
set(COILRUN_ICON_SIZES 16 22 24 32 48 64 128 256)

configure_file(data/${COILRUN_APP_ID}.metainfo.xml.in ${COILRUN_APP_ID}.metainfo.xml @ONLY)
configure_file(data/coilrun.6 coilrun.6 @ONLY)
add_custom_command(
  OUTPUT coilrun.6.gz
  COMMAND gzip -9nc coilrun.6 > coilrun.6.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/coilrun.6
  COMMENT "Compressing the manual page")

set(COILRUN_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(COILRUN_ICON_FILES ${COILRUN_ICON_DIR}/coilrun.svg)
foreach(size IN LISTS COILRUN_ICON_SIZES)
  list(APPEND COILRUN_ICON_FILES ${COILRUN_ICON_DIR}/coilrun-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${COILRUN_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${COILRUN_ICON_DIR}
  COMMAND coilrun_icon ${COILRUN_ICON_DIR} ${COILRUN_ICON_SIZES}
  DEPENDS coilrun_icon
  COMMENT "Drawing the icon")
add_custom_target(coilrun_data ALL DEPENDS ${COILRUN_ICON_FILES} coilrun.6.gz)

install(TARGETS coilrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${COILRUN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${COILRUN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/coilrun.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${COILRUN_ICON_DIR}/coilrun.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${COILRUN_APP_ID}.svg)
foreach(size IN LISTS COILRUN_ICON_SIZES)
  install(FILES ${COILRUN_ICON_DIR}/coilrun-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${COILRUN_APP_ID}.png)
endforeach()
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME coilrun)
set(CPACK_PACKAGE_VENDOR "The Coilrun developers")
set(CPACK_PACKAGE_CONTACT "The Coilrun developers <developers@coilrun.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snake game for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a snake over a 30 by 20 board: it passes through the edges, grows on food and\n\
the game ends when it bites its own body. Short tones mark eating and the end of a game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fontconfig resolves "Arial" to Liberation Sans, metric-compatible; DejaVu covers the rest.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${COILRUN_HOMEPAGE}")
set(CPACK_GENERATOR DEB)
include(CPack)
