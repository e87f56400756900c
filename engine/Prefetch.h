#pragma once

#include <cstddef>

namespace Quellhorn::Engine {

// The size of one cache line on the machines the game runs on.
inline constexpr size_t CacheLine = 64;

// Asks the processor for the first `lines` cache lines at `address` (nothing for null): walks
// over thousands of objects scattered over the heap call it some places ahead of their turn, so
// that the wait on memory overlaps the work on the objects before.
inline void PrefetchLines(const void* address, size_t lines = 1) {
    if (!address)
        return;
    const char* bytes = static_cast<const char*>(address);
    for (size_t line = 0; line < lines; ++line)
        __builtin_prefetch(bytes + line * CacheLine);
}

// As `PrefetchLines`, for memory about to be written.
inline void PrefetchLinesForWrite(const void* address, size_t lines = 1) {
    if (!address)
        return;
    const char* bytes = static_cast<const char*>(address);
    for (size_t line = 0; line < lines; ++line)
        __builtin_prefetch(bytes + line * CacheLine, 1);
}

} // namespace Quellhorn::Engine
