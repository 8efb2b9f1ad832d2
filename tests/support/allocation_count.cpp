#include "support/allocation_count.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// GCC pairs the replaced operators below with their callers and, seeing malloc and free inside,
// warns of a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

std::atomic<long> allocations{0};

}  // namespace

long allocations_so_far() {
    return allocations.load();
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
