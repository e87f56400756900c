#include "engine/Pages.h"

#include <cstdint>
#include <sys/mman.h>

namespace Quellhorn::Engine::Pages {

void* MapResident(std::size_t bytes) {
    // Twice the size, so that an aligned stretch lies inside; the ends beside it go back at once.
    const std::size_t mapped = 2 * bytes;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + bytes - 1) & ~(std::uintptr_t{bytes} - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const std::uintptr_t tail = start + mapped - (aligned + bytes); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    auto* memory = reinterpret_cast<unsigned char*>(aligned);
#ifdef MADV_HUGEPAGE
    // Only advice: without huge pages the memory works the same on small ones.
    madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    // One write per small page: a huge page is faulted whole by the first, small ones one by one.
    constexpr std::size_t SmallPage = 4096;
    for (std::size_t offset = 0; offset < bytes; offset += SmallPage)
        memory[offset] = 0;
    return memory;
}

} // namespace Quellhorn::Engine::Pages
