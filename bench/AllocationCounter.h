#pragma once

#include <cstdint>

// The bench program replaces the global allocator with one that counts every allocation, so a
// benchmark can show what a warm frame or step allocates.
namespace Quellhorn::Bench {

// Allocations made by the whole program so far, on every thread.
int64_t AllocationCount();
// While `armed`, the next `count` allocations print their call stacks to the error stream; a
// negative count arms again with what is left of the last one.
void TraceAllocations(bool armed, int count = -1);

} // namespace Quellhorn::Bench
