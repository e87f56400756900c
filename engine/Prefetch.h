#pragma once

#include <cstddef>
#include <cstdint>

namespace Quellhorn::Engine {

// The size of one cache line on the machines the game runs on.
inline constexpr size_t CacheLine = 64;

// Asks the processor for the first `lines` cache lines at `address` (nothing for null): walks
// over thousands of objects scattered over the heap call it some places ahead of their turn, so
// that the wait on memory overlaps the work on the objects before. All three helpers are always
// inlined: the compiler sees no effect in a prefetch, and a call it has not inlined may be dropped
// as one whose result is unused.
[[gnu::always_inline]] inline void PrefetchLines(const void* address, size_t lines = 1) {
    if (!address)
        return;
    const char* bytes = static_cast<const char*>(address);
    for (size_t line = 0; line < lines; ++line)
        __builtin_prefetch(bytes + line * CacheLine);
}

// As `PrefetchLines`, for memory about to be written.
[[gnu::always_inline]] inline void PrefetchLinesForWrite(const void* address, size_t lines = 1) {
    if (!address)
        return;
    const char* bytes = static_cast<const char*>(address);
    for (size_t line = 0; line < lines; ++line)
        __builtin_prefetch(bytes + line * CacheLine, 1);
}

// Asks for the cache lines holding `bytes` bytes at `address` (nothing for null), however they
// fall on lines, once each: the walks ask for just what they use, since asking for more fills the
// processor's queue of misses, and a second request for a line still on its way waits until it
// has come.
[[gnu::always_inline]] inline void PrefetchSpan(const void* address, size_t bytes) {
    if (!address || bytes == 0)
        return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(address);
    PrefetchLines(address, (start + bytes - 1) / CacheLine - start / CacheLine + 1);
}

} // namespace Quellhorn::Engine
