#include "toolkit/window/wayland/wayland_shm_buffers.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace toolkit::wayland {

namespace {

// Old buffers kept for a compositor slow to let go of them; past this many, during a storm of
// resizes, the oldest goes anyway, as it would have before the compositor showed another.
constexpr std::size_t kMostRetired = 4;
// Past this many pieces, what a buffer lags behind by is copied as the one box around them.
constexpr std::size_t kMostStalePieces = 64;

int anonymous_file(const std::string& name, std::size_t size) {
    const int fd = memfd_create(name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        return -1;
    }
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

struct Mapping {
    Mapping() = default;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping() {
        if (data != nullptr) {
            munmap(data, size);
        }
    }
    unsigned char* data = nullptr;
    std::size_t size = 0;
};

}  // namespace

struct ShmBuffers::Buffer {
    Mapping memory;
    BufferPtr buffer;
    Pixels pixels;
    bool busy = false;
    // Painted since this buffer was last handed over.
    Region stale;

    // The frame's 0x00RRGGBB words are the compositor's XRGB8888.
    bool make(wl_shm* shm, const std::string& name, Size size) {
        const int stride = size.width * 4;
        memory.size = static_cast<std::size_t>(stride) * size.height;
        const int fd = anonymous_file(name, memory.size);
        if (fd < 0) {
            return false;
        }
        void* data = mmap(nullptr, memory.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (data == MAP_FAILED) {
            close(fd);
            return false;
        }
        memory.data = static_cast<unsigned char*>(data);
        // The buffer keeps what it needs of the pool.
        const ShmPoolPtr pool(wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(memory.size)));
        close(fd);
        buffer.reset(wl_shm_pool_create_buffer(pool.get(), 0, size.width, size.height, stride,
                                               WL_SHM_FORMAT_XRGB8888));
        static const wl_buffer_listener kReleased{
            [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }};
        wl_buffer_add_listener(buffer.get(), &kReleased, this);
        pixels = {reinterpret_cast<std::uint32_t*>(memory.data), size.width, size.height,
                  size.width};
        return buffer != nullptr;
    }
};

ShmBuffers::ShmBuffers(wl_shm* shm, const std::string& owner)
    : shm_(shm), name_(owner + "-frame") {}

ShmBuffers::~ShmBuffers() = default;

bool ShmBuffers::remake(Size pixels) {
    for (auto& buffer : buffers_) {
        if (buffer && buffer->busy) {
            retired_.push_back(std::move(buffer));
        }
        buffer.reset();
    }
    if (retired_.size() > kMostRetired) {
        retired_.erase(retired_.begin(), retired_.end() - kMostRetired);
    }
    latest_ = nullptr;
    target_ = nullptr;
    size_ = {};
    for (auto& buffer : buffers_) {
        buffer = std::make_unique<Buffer>();
        if (!buffer->make(shm_, name_, pixels)) {
            buffers_ = {};
            return false;
        }
    }
    size_ = pixels;
    return true;
}

void ShmBuffers::drop_released() {
    std::erase_if(retired_, [](const std::unique_ptr<Buffer>& buffer) { return !buffer->busy; });
}

ShmBuffers::Buffer* ShmBuffers::free_buffer() {
    for (auto& buffer : buffers_) {
        if (buffer && !buffer->busy) {
            return buffer.get();
        }
    }
    return nullptr;
}

// Brings a buffer up to what the latest one shows.
void ShmBuffers::catch_up(Buffer& buffer) {
    if (latest_ == nullptr || latest_ == &buffer) {
        return;
    }
    for (const PixelRect& area : buffer.stale.areas()) {
        copy_area(latest_->pixels, buffer.pixels, area);
    }
    buffer.stale.clear();
}

Frame ShmBuffers::take(Size pixels) {
    bool fresh = false;
    if (pixels != size_) {
        if (!remake(pixels)) {
            return {};
        }
        fresh = true;
    }
    Buffer* buffer = free_buffer();
    if (buffer == nullptr) {
        // Painted once the compositor lets go of one, which wakes the loop.
        return {};
    }
    catch_up(*buffer);
    target_ = buffer;
    return {buffer->pixels, fresh || latest_ == nullptr};
}

wl_buffer* ShmBuffers::hand_over(const Region& changed) {
    if (target_ == nullptr) {
        return nullptr;
    }
    Buffer& buffer = *std::exchange(target_, nullptr);
    buffer.busy = true;
    for (auto& other : buffers_) {
        if (other.get() != &buffer) {
            other->stale.add(changed);
            other->stale.simplify_beyond(kMostStalePieces);
        }
    }
    latest_ = &buffer;
    return buffer.buffer.get();
}

}  // namespace toolkit::wayland
