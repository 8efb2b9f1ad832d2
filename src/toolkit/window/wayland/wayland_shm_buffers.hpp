#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/frames/pixels.hpp"
#include "toolkit/window.hpp"
#include "toolkit/window/wayland/wayland_handles.hpp"

namespace toolkit::wayland {

// The picture's buffers in shared memory: two to alternate between, so that one is painted
// while the compositor shows the other. What one holds lags the one shown last by the areas
// painted since, which are copied over before it is painted again, so that only the new
// changes need painting. A buffer the compositor still shows is kept until it lets go of it,
// also when a new size has made it useless.
class ShmBuffers {
  public:
    // The buffers' memory is named after its owner, for whoever looks at the process.
    ShmBuffers(wl_shm* shm, const std::string& owner);
    ~ShmBuffers();
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;

    // What to paint into, at this size. `fresh` tells that it holds nothing of what was
    // shown; `pixels` is empty while both buffers are on screen, or when there is no memory.
    Frame take(Size pixels);
    // The buffer last taken, painted where `changed` says, for the surface to show; null if
    // none was taken.
    wl_buffer* hand_over(const Region& changed);
    // Frees the old buffers the compositor has let go of.
    void drop_released();

  private:
    struct Buffer;
    bool remake(Size pixels);
    Buffer* free_buffer();
    void catch_up(Buffer& buffer);

    wl_shm* shm_;
    std::string name_;
    Size size_;
    std::array<std::unique_ptr<Buffer>, 2> buffers_;
    // Of an earlier size, still on screen.
    std::vector<std::unique_ptr<Buffer>> retired_;
    Buffer* latest_ = nullptr;
    Buffer* target_ = nullptr;
};

}  // namespace toolkit::wayland
