#include "toolkit/platform.hpp"

#include <algorithm>

namespace toolkit {

Size frame_size_within(Size wanted, Size screen) {
    return {std::clamp(wanted.width, 1, std::max(1, screen.width)),
            std::clamp(wanted.height, 1, std::max(1, screen.height))};
}

}  // namespace toolkit
