#pragma once

// What a build cannot run says so and skips there: a page has no threads of ours, its build
// catches no exception, and its C++ library (libc++) draws from a distribution otherwise than
// libstdc++, with which the seeds of the tests were found.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define SKIP_WITHOUT_THREADS() GTEST_SKIP() << "a page has no threads of ours"
#define SKIP_WITHOUT_EXCEPTIONS() GTEST_SKIP() << "the page's build catches no exception"
#else
#define SKIP_WITHOUT_THREADS() static_cast<void>(0)
#define SKIP_WITHOUT_EXCEPTIONS() static_cast<void>(0)
#endif

#ifdef _LIBCPP_VERSION
#define SKIP_WHERE_SEEDS_DRAW_OTHERWISE() \
    GTEST_SKIP() << "libc++ draws otherwise than libstdc++, with which this seed was found"
#else
#define SKIP_WHERE_SEEDS_DRAW_OTHERWISE() static_cast<void>(0)
#endif
