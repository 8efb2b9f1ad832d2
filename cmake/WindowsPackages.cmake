# What a Windows player installs: an MSI (`msi`) and a portable zip (`zip`), both with the exe
# stripped, the licence beside it. The zip is the same bytes from every build of a commit; its
# dates come from SOURCE_DATE_EPOCH, else from the commit.
find_program(COILRUN_WIXL wixl)
find_program(COILRUN_ZIP zip)
set(COILRUN_WINDOWS_NAME coilrun-${PROJECT_VERSION}-x64)
set(COILRUN_STRIPPED ${CMAKE_BINARY_DIR}/packaging/coilrun.exe)
add_custom_command(
  OUTPUT ${COILRUN_STRIPPED}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${CMAKE_STRIP} -o ${COILRUN_STRIPPED} $<TARGET_FILE:coilrun>
  DEPENDS coilrun VERBATIM)

# wixl finds the files by their names, in the folder it runs in.
set(COILRUN_MSI ${CMAKE_BINARY_DIR}/${COILRUN_WINDOWS_NAME}.msi)
set(COILRUN_MSI_STAGE ${CMAKE_BINARY_DIR}/packaging/msi)
file(MAKE_DIRECTORY ${COILRUN_MSI_STAGE})
add_custom_command(
  OUTPUT ${COILRUN_MSI}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${COILRUN_MSI_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${COILRUN_STRIPPED} ${COILRUN_MSI_STAGE}/coilrun.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${COILRUN_MSI_STAGE}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${COILRUN_ICO} ${COILRUN_MSI_STAGE}/coilrun.ico
  COMMAND ${COILRUN_WIXL} -a x64 -D Version=${PROJECT_VERSION} -o ${COILRUN_MSI}
          ${CMAKE_SOURCE_DIR}/data/windows/coilrun.wxs
  WORKING_DIRECTORY ${COILRUN_MSI_STAGE}
  DEPENDS ${COILRUN_STRIPPED} ${COILRUN_ICO} ${CMAKE_SOURCE_DIR}/data/windows/coilrun.wxs
          ${CMAKE_SOURCE_DIR}/LICENSE VERBATIM)
add_custom_target(msi DEPENDS ${COILRUN_MSI})

set(COILRUN_ZIP_FILE ${CMAKE_BINARY_DIR}/${COILRUN_WINDOWS_NAME}.zip)
add_custom_command(
  OUTPUT ${COILRUN_ZIP_FILE}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/windows-zip.sh ${COILRUN_ZIP_FILE} ${COILRUN_WINDOWS_NAME}
          ${COILRUN_STRIPPED} ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/data/windows/README.txt
  DEPENDS ${COILRUN_STRIPPED} ${CMAKE_SOURCE_DIR}/scripts/windows-zip.sh
          ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/data/windows/README.txt VERBATIM)
add_custom_target(zip DEPENDS ${COILRUN_ZIP_FILE})
