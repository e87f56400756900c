#include "engine/Recycler.h"

#include <array>

namespace Quellhorn::Engine {

namespace {
constexpr std::size_t Step = 16;
constexpr std::size_t Classes = Recycler::Largest / Step;

struct FreeBlock {
    FreeBlock* next;
};

// One free list per size class; the blocks go back to the global allocator with the thread.
struct Shelves {
    std::array<FreeBlock*, Classes + 1> heads{};
    ~Shelves() {
        for (FreeBlock*& head : heads)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
};

Shelves& Local() {
    thread_local Shelves shelves;
    return shelves;
}

std::size_t ClassOf(std::size_t size) {
    return (size + Step - 1) / Step;
}
} // namespace

void* Recycler::Take(std::size_t size) {
    if (size == 0 || size > Largest)
        return ::operator new(size ? size : 1);
    std::size_t kind = ClassOf(size);
    FreeBlock*& head = Local().heads[kind];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    return ::operator new(kind* Step);
}

void Recycler::Give(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (size == 0 || size > Largest) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = Local().heads[ClassOf(size)];
    head = new (block) FreeBlock{head};
}

} // namespace Quellhorn::Engine
