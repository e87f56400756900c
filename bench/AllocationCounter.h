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

// With QH_BENCH_TRACK_SITES set in the environment, the allocator can record the bytes still
// alive per call stack: `RecordSites(true)` starts recording new blocks, `PrintSites` writes the
// `count` stacks holding the most to the error stream.
bool TrackingSites();
void RecordSites(bool armed);
void PrintSites(const char* title, int count);

} // namespace Quellhorn::Bench
