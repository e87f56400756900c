#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {
std::atomic<int64_t> allocations{0};
std::atomic<bool> tracing{false};
std::atomic<int> tracesLeft{0};
thread_local bool insideTrace = false;

void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (!tracing.load(std::memory_order_relaxed) || insideTrace)
        return;
    insideTrace = true;
    if (tracesLeft.fetch_sub(1) > 0) {
        // The stack and its printer write straight to the descriptor: nothing allocates here.
        void* frames[24];
        int depth = backtrace(frames, 24);
        static const char line[] = "---- allocation\n";
        [[maybe_unused]] ssize_t written = write(2, line, sizeof line - 1);
        backtrace_symbols_fd(frames, depth, 2);
    }
    insideTrace = false;
}

void* Allocate(std::size_t size) {
    Count();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count();
    std::size_t a = static_cast<std::size_t>(alignment);
    if (void* memory = std::aligned_alloc(a, (size + a - 1) / a * a))
        return memory;
    throw std::bad_alloc();
}
} // namespace

namespace Quellhorn::Bench {

int64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void TraceAllocations(bool armed, int count) {
    if (count >= 0) {
        // The first stack walk loads the unwinder, which allocates: done here, before arming.
        void* frames[4];
        backtrace(frames, 4);
        tracesLeft = count;
    }
    tracing = armed;
}

} // namespace Quellhorn::Bench

// These frees pair with the mallocs above, which the compiler cannot see through operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
