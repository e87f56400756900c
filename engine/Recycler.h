#pragma once

#include <cstddef>
#include <new>

namespace Quellhorn::Engine {

// Keeps freed blocks of memory by size for reuse, for the small records a frame makes and drops
// by the thousand (routine frames and states, timed routines and their handles): once warm, a
// game that starts and ends them allocates nothing. Blocks up to `Largest` bytes are kept, in
// steps of 16; larger ones go straight to the global allocator. Each thread keeps its own
// shelves. A shelf that runs dry takes a run of blocks at once (at least an eighth of those it
// has made before, so a rising peak refills a few times, not steadily), and the runs are kept for
// the life of the process, so the memory held is the peak of what was in use, plus at most an
// eighth.
class Recycler {
public:
    static constexpr std::size_t Largest = 1024;

    static void* Take(std::size_t size);
    static void Give(void* block, std::size_t size) noexcept;
};

// A standard allocator over the recycler, for `std::allocate_shared` of per-frame records.
template <class T> struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U> RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return static_cast<T*>(Recycler::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Recycler::Give(p, n * sizeof(T)); }
    template <class U> bool operator==(const RecyclingAllocator<U>&) const noexcept { return true; }
};

} // namespace Quellhorn::Engine
