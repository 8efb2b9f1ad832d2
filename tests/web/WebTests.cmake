# The unit suite in the page's build, run under node: the core, the game and the page's own
# toolkit, the page's scripts present but no document, so texts are boxes and there is no Web
# Audio. What a page cannot run (threads, exceptions, libstdc++'s draws) skips itself.
target_sources(coilrun_tests PRIVATE unit/test_page_keys.cpp)
target_link_options(coilrun_tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=1 ${COILRUN_PAGE_PRE_JS})
gtest_discover_tests(coilrun_tests
  PROPERTIES LABELS unit.web TIMEOUT 120
  DISCOVERY_TIMEOUT 60)
