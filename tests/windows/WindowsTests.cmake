# The unit suite cross-built for Windows and run under Wine by ctest, with the tests of
# Windows' own parts.
find_program(COILRUN_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(COILRUN_WINESERVER wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
set(COILRUN_WINE_ROOT ${CMAKE_BINARY_DIR}/wine)
file(MAKE_DIRECTORY ${COILRUN_WINE_ROOT})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/wine-run.sh.in ${COILRUN_WINE_ROOT}/wine-run.sh
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(COILRUN_WINE_RUN ${COILRUN_WINE_ROOT}/wine-run.sh)

add_executable(coilrun_windows_tests unit/test_win32_keys.cpp)
target_link_libraries(coilrun_windows_tests PRIVATE coilrun_game toolkit_testing GTest::gtest GTest::gtest_main)
target_include_directories(coilrun_windows_tests PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)

foreach(suite coilrun_tests coilrun_windows_tests)
  set_target_properties(${suite} PROPERTIES CROSSCOMPILING_EMULATOR ${COILRUN_WINE_RUN})
endforeach()
# One Wine server for the whole run: one that went away between two tests, and a program
# that came just then, failed a test now and then on a busy machine.
add_test(NAME windows.wine_up COMMAND ${COILRUN_WINE_RUN} --up)
set_tests_properties(windows.wine_up PROPERTIES FIXTURES_SETUP wine LABELS unit.windows)
add_test(NAME windows.wine_down COMMAND ${COILRUN_WINE_RUN} --down)
set_tests_properties(windows.wine_down PROPERTIES FIXTURES_CLEANUP wine LABELS unit.windows)
# Listed when ctest runs, under Wine, rather than when they are built.
foreach(suite coilrun_tests coilrun_windows_tests)
  gtest_discover_tests(${suite} PROPERTIES LABELS unit.windows TIMEOUT 120 FIXTURES_REQUIRED wine
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
endforeach()

# End to end: the exe under Wine in a private X server, with a private PulseAudio, read with
# the Linux build's probe and tone reader (COILRUN_LINUX_TESTS: that build's tests folder).
add_executable(coilrun_tell windows/tell_window.cpp)
target_compile_definitions(coilrun_tell PRIVATE UNICODE _UNICODE _WIN32_WINNT=0x0A00)
target_link_libraries(coilrun_tell PRIVATE coilrun_warnings)
set(COILRUN_LINUX_TESTS "" CACHE PATH "The Linux build's tests folder, with its probe and tone reader")
if(COILRUN_LINUX_TESTS)
  add_test(NAME e2e.windows
           COMMAND setsid --wait ${CMAKE_CURRENT_SOURCE_DIR}/e2e/suites/windows.sh $<TARGET_FILE:coilrun>
                   ${COILRUN_LINUX_TESTS}/coilrun_probe ${COILRUN_LINUX_TESTS}/coilrun_tones
                   ${COILRUN_WINE_RUN} $<TARGET_FILE:coilrun_tell>)
  e2e_suite_properties(e2e.windows 600)
  # The checks every desktop answers to, through the Wine driver.
  add_test(NAME e2e.shared.wine
           COMMAND setsid --wait ${CMAKE_CURRENT_SOURCE_DIR}/e2e/suites/shared.sh wine
                   $<TARGET_FILE:coilrun> ${COILRUN_LINUX_TESTS}/coilrun_probe
                   ${COILRUN_LINUX_TESTS}/coilrun_tones ${COILRUN_WINE_RUN}
                   $<TARGET_FILE:coilrun_tell> $<TARGET_FILE:coilrun_paint_text>)
  e2e_suite_properties(e2e.shared.wine 600)
  # A gamepad for the exe's XInput: Wine's bus driver reaches the host's SDL, and with it the
  # Linux build's stand-in SDL's virtual pads.
  add_test(NAME e2e.pads.wine
           COMMAND setsid --wait ${CMAKE_CURRENT_SOURCE_DIR}/e2e/suites/pads.sh wine
                   $<TARGET_FILE:coilrun> ${COILRUN_LINUX_TESTS}/coilrun_probe
                   ${COILRUN_LINUX_TESTS}/pads ${COILRUN_WINE_RUN} $<TARGET_FILE:coilrun_tell>
                   $<TARGET_FILE:coilrun_paint_text>)
  e2e_suite_properties(e2e.pads.wine 400)
endif()

# The MSI and the zip, installed, upgraded, removed and run under Wine; built first by the
# `msi` and `zip` targets.
math(EXPR COILRUN_NEXT_PATCH "${PROJECT_VERSION_PATCH} + 1")
set(COILRUN_NEWER_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${COILRUN_NEXT_PATCH})
if(COILRUN_LINUX_TESTS)
  add_test(NAME install.windows
           COMMAND setsid --wait ${CMAKE_CURRENT_SOURCE_DIR}/windows/install.sh ${CMAKE_BINARY_DIR}
                   ${COILRUN_LINUX_TESTS}/coilrun_probe ${COILRUN_WINE_RUN} ${PROJECT_VERSION}
                   ${COILRUN_NEWER_VERSION})
  set_tests_properties(install.windows PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE LABELS install)
endif()
