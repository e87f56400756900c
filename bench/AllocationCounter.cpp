#include "bench/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <thread>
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

// ---- Live bytes per call site ----
// With QH_BENCH_TRACK_SITES set, every block carries a small header naming the call stack that
// made it, and while the recorder is armed each new block's stack is recorded: the table then
// holds, per stack, the bytes made since arming that are still alive. What keeps growing over
// game time shows up at the top. The table is fixed in size: nothing here allocates.
constexpr std::size_t HeaderBytes = 16;
constexpr int SiteFrames = 20;
constexpr std::size_t SiteSlots = 1 << 14;

struct Header {
    std::size_t size;
    std::uint32_t site; // 0: made while not recording
    std::uint32_t spare;
};
static_assert(sizeof(Header) == HeaderBytes);

struct Site {
    std::uint64_t hash = 0;
    void* frames[SiteFrames]{};
    int depth = 0;
    // Blocks may be freed on any thread.
    std::atomic<std::int64_t> liveBytes{0};
    std::atomic<std::int64_t> liveBlocks{0};
    std::int64_t made = 0;
};
Site sites[SiteSlots];
std::atomic<bool> recording{false};
// Only the thread that armed the recorder records: the table has no lock.
std::thread::id recordingThread;

bool Headers() {
    static const bool on = std::getenv("QH_BENCH_TRACK_SITES") != nullptr;
    return on;
}

std::uint32_t RecordSite(std::size_t size) {
    if (!recording.load(std::memory_order_relaxed) || insideTrace ||
        std::this_thread::get_id() != recordingThread)
        return 0;
    insideTrace = true;
    void* frames[SiteFrames + 2];
    int depth = backtrace(frames, SiteFrames + 2);
    // The first two frames are this recorder and the allocator.
    void** own = frames + 2;
    depth = depth > 2 ? depth - 2 : 0;
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i)
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(own[i])) * 1099511628211ull;
    hash |= 1;
    std::uint32_t found = 0;
    for (std::size_t probe = 0; probe < SiteSlots; ++probe) {
        std::size_t slot = (hash + probe) & (SiteSlots - 1);
        if (slot == 0)
            continue;
        Site& site = sites[slot];
        if (site.hash == 0) {
            site.hash = hash;
            site.depth = depth;
            for (int i = 0; i < depth; ++i)
                site.frames[i] = own[i];
        }
        if (site.hash == hash) {
            site.liveBytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
            site.liveBlocks.fetch_add(1, std::memory_order_relaxed);
            ++site.made;
            found = static_cast<std::uint32_t>(slot);
            break;
        }
    }
    insideTrace = false;
    return found;
}

// The block for the caller, `offset` bytes after the start of what was allocated.
void* Stamp(void* base, std::size_t offset, std::size_t size) {
    void* user = static_cast<char*>(base) + offset;
    Header* header = static_cast<Header*>(user) - 1;
    header->size = size;
    header->site = RecordSite(size);
    return user;
}

void Release(void* memory, std::size_t offset) {
    if (!memory)
        return;
    if (!Headers()) {
        std::free(memory);
        return;
    }
    Header* header = static_cast<Header*>(memory) - 1;
    if (header->site != 0) {
        Site& site = sites[header->site];
        site.liveBytes.fetch_sub(static_cast<std::int64_t>(header->size), std::memory_order_relaxed);
        site.liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    }
    std::free(static_cast<char*>(memory) - offset);
}

std::size_t AlignedOffset(std::align_val_t alignment) {
    return std::max(HeaderBytes, static_cast<std::size_t>(alignment));
}

void* AllocateOrNull(std::size_t size) {
    Count();
    if (!Headers())
        return std::malloc(size ? size : 1);
    void* base = std::malloc(size + HeaderBytes);
    return base ? Stamp(base, HeaderBytes, size) : nullptr;
}

void* Allocate(std::size_t size) {
    if (void* memory = AllocateOrNull(size))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count();
    std::size_t a = static_cast<std::size_t>(alignment);
    std::size_t offset = Headers() ? AlignedOffset(alignment) : 0;
    if (void* base = std::aligned_alloc(a, (size + offset + a - 1) / a * a))
        return Headers() ? Stamp(base, offset, size) : base;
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

bool TrackingSites() {
    return Headers();
}

void RecordSites(bool armed) {
    recordingThread = std::this_thread::get_id();
    recording = armed && Headers();
}

void PrintSites(const char* title, int count) {
    if (!Headers())
        return;
    bool wasRecording = recording.exchange(false);
    std::fprintf(stderr, "==== live bytes per call site made since recording began: %s\n", title);
    std::int64_t total = 0;
    for (const Site& site : sites)
        total += site.liveBytes;
    std::fprintf(stderr, "total %lld bytes\n", static_cast<long long>(total));
    // The largest `count` first; the order lives in a fixed table, so printing allocates nothing.
    static const Site* order[SiteSlots];
    std::size_t used = 0;
    for (const Site& site : sites)
        if (site.hash != 0 && site.liveBytes > 0)
            order[used++] = &site;
    const std::size_t shown = std::min(used, static_cast<std::size_t>(std::max(count, 0)));
    std::partial_sort(order, order + shown, order + used,
                      [](const Site* a, const Site* b) { return a->liveBytes > b->liveBytes; });
    for (std::size_t i = 0; i < shown; ++i) {
        const Site& site = *order[i];
        std::fprintf(stderr, "---- %lld bytes in %lld blocks (%lld made)\n",
                     static_cast<long long>(site.liveBytes.load()),
                     static_cast<long long>(site.liveBlocks.load()), static_cast<long long>(site.made));
        backtrace_symbols_fd(const_cast<void* const*>(site.frames), site.depth, 2);
    }
    recording = wasRecording;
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
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept {
    Release(memory, HeaderBytes);
}
void operator delete[](void* memory) noexcept {
    Release(memory, HeaderBytes);
}
void operator delete(void* memory, std::size_t) noexcept {
    Release(memory, HeaderBytes);
}
void operator delete[](void* memory, std::size_t) noexcept {
    Release(memory, HeaderBytes);
}
void operator delete(void* memory, std::align_val_t alignment) noexcept {
    Release(memory, AlignedOffset(alignment));
}
void operator delete[](void* memory, std::align_val_t alignment) noexcept {
    Release(memory, AlignedOffset(alignment));
}
void operator delete(void* memory, std::size_t, std::align_val_t alignment) noexcept {
    Release(memory, AlignedOffset(alignment));
}
void operator delete[](void* memory, std::size_t, std::align_val_t alignment) noexcept {
    Release(memory, AlignedOffset(alignment));
}
#pragma GCC diagnostic pop
