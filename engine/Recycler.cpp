#include "engine/Recycler.h"

#include "engine/Log.h"
#include "engine/Pages.h"
#include "engine/Prefetch.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace Quellhorn::Engine {

namespace {
constexpr std::size_t Step = 16;
constexpr std::size_t Line = CacheLine;
constexpr std::size_t Classes = Recycler::Largest / Step;
constexpr std::size_t LineClasses = Recycler::Largest / Line;
// One huge page.
constexpr std::size_t ChunkBytes = 2 * 1024 * 1024;
// What a thread takes from the chunks at a time: a worker that makes a few records holds a piece
// of a chunk made already, and maps nothing itself.
constexpr std::size_t PieceBytes = 64 * 1024;
static_assert(Recycler::Largest % Line == 0 && ChunkBytes % PieceBytes == 0 && PieceBytes % Line == 0);
static_assert(PieceBytes >= 16 * Recycler::Largest, "a piece holds many of the largest blocks");

struct FreeBlock {
    FreeBlock* next;
};

// The part of the newest chunk not yet handed to a thread. Chunks are never unmapped: blocks of
// one can outlive the thread that cut them (a record freed during static destruction).
struct Chunks {
    std::mutex lock;
    unsigned char* next = nullptr;
    unsigned char* end = nullptr;
    // Set when the system refused a chunk: pieces come from the global allocator from then on.
    bool refused = false;
};
Chunks& AllChunks() {
    static Chunks* chunks = new Chunks; // never destroyed: blocks may be taken during static destruction
    return *chunks;
}

// A thread's free lists, one per size class, and the rest of its piece.
struct Shelves {
    std::array<FreeBlock*, Classes + 1> heads{};
    std::array<FreeBlock*, LineClasses + 1> lineHeads{};
    unsigned char* next = nullptr;
    unsigned char* end = nullptr;
};

Shelves& Local() {
    thread_local Shelves shelves;
    return shelves;
}

// A size of 0 takes the smallest block, so that every block is a distinct address.
std::size_t ClassOf(std::size_t size, std::size_t step) {
    return (size + (size == 0) + step - 1) / step;
}

void Shelve(FreeBlock*& head, void* block) {
    head = new (block) FreeBlock{head};
}

unsigned char* TakePiece() {
    Chunks& chunks = AllChunks();
    bool refusedNow = false;
    unsigned char* piece = nullptr;
    {
        std::lock_guard<std::mutex> guard(chunks.lock);
        if (chunks.next == chunks.end && !chunks.refused) {
            if (void* chunk = Pages::MapResident(ChunkBytes)) {
                chunks.next = static_cast<unsigned char*>(chunk);
                chunks.end = chunks.next + ChunkBytes;
            } else {
                chunks.refused = refusedNow = true;
            }
        }
        if (!chunks.refused) {
            piece = chunks.next;
            chunks.next += PieceBytes;
        }
    }
    if (refusedNow)
        Log::Info("No memory could be mapped for object chunks; objects use the global allocator");
    if (!piece)
        piece = static_cast<unsigned char*>(::operator new (PieceBytes, std::align_val_t{Line}));
    return piece;
}

// Cuts a block of `bytes` at a multiple of `alignment` from the thread's piece, taking a new piece
// when the rest is too short.
void* Cut(Shelves& shelves, std::size_t bytes, std::size_t alignment) {
    auto padding = [&] { return -reinterpret_cast<std::uintptr_t>(shelves.next) & (alignment - 1); };
    std::size_t pad = padding();
    if (static_cast<std::size_t>(shelves.end - shelves.next) < pad + bytes) {
        unsigned char* piece = TakePiece();
        // A piece that follows on from the last (one thread taking alone) continues it; otherwise
        // the short rest of the last is left unused.
        if (piece != shelves.end)
            shelves.next = piece;
        shelves.end = piece + PieceBytes;
        pad = padding();
    }
    // The gap before an aligned block is a small block of its own.
    if (pad)
        Shelve(shelves.heads[pad / Step], shelves.next);
    void* block = shelves.next + pad;
    shelves.next += pad + bytes;
    return block;
}

// A block of class `kind` from its free list `head`, or else cut anew; classes step by `step`.
void* TakeFrom(Shelves& shelves, FreeBlock*& head, std::size_t kind, std::size_t step) {
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    return Cut(shelves, kind * step, step);
}
} // namespace

void* Recycler::Take(std::size_t size) {
    if (!Keeps || size > Largest)
        return ::operator new(size);
    Shelves& shelves = Local();
    const std::size_t kind = ClassOf(size, Step);
    return TakeFrom(shelves, shelves.heads[kind], kind, Step);
}

void* Recycler::Take(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    if (align <= Step)
        return Take(size);
    if (!Keeps || size > Largest || align > Line)
        return ::operator new(size, alignment);
    Shelves& shelves = Local();
    const std::size_t kind = ClassOf(size, Line);
    return TakeFrom(shelves, shelves.lineHeads[kind], kind, Line);
}

void Recycler::Give(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (!Keeps || size > Largest)
        ::operator delete(block, size);
    else
        Shelve(Local().heads[ClassOf(size, Step)], block);
}

void Recycler::Give(void* block, std::size_t size, std::align_val_t alignment) noexcept {
    const auto align = static_cast<std::size_t>(alignment);
    if (align <= Step)
        Give(block, size);
    else if (!block)
        return;
    else if (!Keeps || size > Largest || align > Line)
        ::operator delete(block, size, alignment);
    else
        Shelve(Local().lineHeads[ClassOf(size, Line)], block);
}

} // namespace Quellhorn::Engine
