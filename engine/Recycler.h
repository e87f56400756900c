#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace Quellhorn::Engine {

// The memory of what a game makes by the thousand: scene objects and components, their life
// records, routine frames and states, timed routines and their handles. Blocks come from 2 MB
// chunks mapped on huge pages and faulted in as each chunk is made, so that a crowd of ten
// thousand enemies lies within reach of a few translation entries and no frame waits on a page
// fault. Each thread keeps its own shelves: a free list per size (steps of 16 bytes, and steps of
// a cache line for blocks aligned to one), and a stretch of a chunk that a size with no free
// block is cut from in order. An object's parts built one after another (the object, its life
// record, its components) therefore lie side by side, where the passes over them find them
// together; freed blocks go back to their size's list for the next one. Threads take their
// stretches from the shared chunks in small pieces, so a worker that makes a few records holds a
// piece, not a chunk. Chunks are kept for the life of the process, so the memory held is the peak
// of what was in use. Blocks larger than `Largest` or aligned beyond a cache line, and every block
// of a build under AddressSanitizer (so that it still catches use after free and overflows), go
// to the global allocator; so do all of them if the system refuses to map a chunk.
class Recycler {
public:
    static constexpr std::size_t Largest = 2048;
    // False in a build under AddressSanitizer: every block is the global allocator's.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool Keeps = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool Keeps = false;
#else
    static constexpr bool Keeps = true;
#endif
#else
    static constexpr bool Keeps = true;
#endif

    static void* Take(std::size_t size);
    static void Give(void* block, std::size_t size) noexcept;
    // A block aligned to `alignment`; one of up to a cache line comes from the shelves.
    static void* Take(std::size_t size, std::align_val_t alignment);
    static void Give(void* block, std::size_t size, std::align_val_t alignment) noexcept;
};

// The class-level operators of a kind whose objects' memory comes from the recycler: a class
// derives from it, and so do all its subclasses (the delete of a subclass object through a
// virtual destructor passes that subclass's size).
struct Recycled {
    static void* operator new(std::size_t size) { return Recycler::Take(size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return Recycler::Take(size, alignment);
    }
    static void operator delete(void* block, std::size_t size) noexcept { Recycler::Give(block, size); }
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept {
        Recycler::Give(block, size, alignment);
    }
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

// A list or a text over the recycler, for what each of thousands of objects keeps (its components,
// its children, its name): a pooled copy made in play then takes nothing from the global heap.
template <class T> using RecycledList = std::vector<T, RecyclingAllocator<T>>;
using RecycledString = std::basic_string<char, std::char_traits<char>, RecyclingAllocator<char>>;

} // namespace Quellhorn::Engine
