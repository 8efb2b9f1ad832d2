#pragma once

#include <algorithm>
#include <chrono>

namespace toolkit {

// Whole milliseconds from `now` until `when`, rounded up, so that a wait of that long never
// ends before it: a loop woken early would only wake again. 0 once it has passed; never more
// than a day, which any wait takes in an int.
inline int ms_until(std::chrono::steady_clock::time_point when,
                    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 24LL * 3600 * 1000));
}

}  // namespace toolkit
