# Developer tools, built with the tests: the README's screenshot and the icon's SVG.
if(BUILD_TESTING)
  add_executable(coilrun_screenshot tools/screenshot.cpp)
  target_link_libraries(coilrun_screenshot PRIVATE coilrun_game toolkit_testing coilrun_painting)
  add_executable(coilrun_icon tools/icon.cpp)
  target_link_libraries(coilrun_icon PRIVATE coilrun_game toolkit_testing coilrun_painting)
endif()

include(cmake/Install.cmake)
