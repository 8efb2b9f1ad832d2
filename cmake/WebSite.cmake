# build-web/site/: the page as a site to publish as it is on any static host, installable and
# playing offline; and `web-zip`, build-web/coilrun-<version>-web.zip, that folder, the same
# bytes from every build of a commit.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(COILRUN_SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(GLOB COILRUN_SITE_SOURCES ${CMAKE_SOURCE_DIR}/data/web/*)
add_custom_command(
  OUTPUT ${COILRUN_SITE_DIR}/index.html ${COILRUN_SITE_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DPAGE=$<TARGET_FILE:coilrun> -DOUT=${COILRUN_SITE_DIR}
          -DSOURCE=${CMAKE_SOURCE_DIR} -DRSVG=${RSVG_CONVERT}
          -P ${CMAKE_SOURCE_DIR}/cmake/MakeSite.cmake
  DEPENDS coilrun ${CMAKE_SOURCE_DIR}/cmake/MakeSite.cmake ${COILRUN_SITE_SOURCES}
          ${CMAKE_SOURCE_DIR}/data/org.coilrun.coilrun.svg
  COMMENT "The site: build-web/site/"
  VERBATIM)
add_custom_target(site ALL DEPENDS ${COILRUN_SITE_DIR}/index.html)

set(COILRUN_WEB_ZIP ${CMAKE_BINARY_DIR}/coilrun-${PROJECT_VERSION}-web.zip)
add_custom_command(
  OUTPUT ${COILRUN_WEB_ZIP}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-zip.sh ${COILRUN_WEB_ZIP} coilrun-${PROJECT_VERSION}-web
          ${COILRUN_SITE_DIR}
  DEPENDS site ${COILRUN_SITE_DIR}/index.html ${CMAKE_SOURCE_DIR}/scripts/web-zip.sh
  COMMENT "The site's zip: ${COILRUN_WEB_ZIP}"
  VERBATIM)
add_custom_target(web-zip DEPENDS ${COILRUN_WEB_ZIP})
