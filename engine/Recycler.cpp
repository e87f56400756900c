#include "engine/Recycler.h"

#include <array>
#include <mutex>

namespace Quellhorn::Engine {

namespace {
constexpr std::size_t Step = 16;
constexpr std::size_t Classes = Recycler::Largest / Step;
// A shelf that runs dry is refilled with a run of blocks at once, about this many bytes, so
// a game whose routines reach a new peak asks the global allocator once per run, not per block.
constexpr std::size_t RunBytes = 16 * 1024;
constexpr std::size_t FewestPerRun = 8;
// A shelf that runs dry again takes at least this share of the blocks it has made so far (one
// block in GrowthShare), so a crowd whose tweens keep reaching new peaks refills a few times
// rather than once per RunBytes, and the blocks kept stay within an eighth above the peak.
constexpr std::size_t GrowthShare = 8;

struct FreeBlock {
    FreeBlock* next;
};

// The head of each run, chained so that the runs stay reachable: blocks of a run can outlive
// the thread that made it (a record freed during static destruction), so runs are kept for the
// life of the process and never handed back.
struct Run {
    Run* next;
};
struct Runs {
    std::mutex lock;
    Run* head = nullptr;
};
Runs& AllRuns() {
    static Runs* runs = new Runs; // never destroyed: blocks may come back during static destruction
    return *runs;
}

// One free list per size class, and the blocks made for it so far.
struct Shelves {
    std::array<FreeBlock*, Classes + 1> heads{};
    std::array<std::size_t, Classes + 1> made{};
};

Shelves& Local() {
    thread_local Shelves shelves;
    return shelves;
}

std::size_t ClassOf(std::size_t size) {
    return (size + Step - 1) / Step;
}

// Makes a run of blocks of `kind`, shelves all but the first and returns that one.
void* Refill(Shelves& shelves, std::size_t kind) {
    FreeBlock*& head = shelves.heads[kind];
    const std::size_t blockBytes = kind * Step;
    std::size_t count = RunBytes / blockBytes;
    if (count < FewestPerRun)
        count = FewestPerRun;
    if (count < shelves.made[kind] / GrowthShare)
        count = shelves.made[kind] / GrowthShare;
    shelves.made[kind] += count;
    // The run's first block-sized slot holds its link, so every block keeps the alignment of the
    // global allocator.
    auto* bytes = static_cast<unsigned char*>(::operator new(blockBytes * (count + 1)));
    auto* run = new (bytes) Run{nullptr};
    {
        Runs& runs = AllRuns();
        std::lock_guard<std::mutex> guard(runs.lock);
        run->next = runs.head;
        runs.head = run;
    }
    for (std::size_t i = count; i > 1; --i)
        head = new (bytes + i * blockBytes) FreeBlock{head};
    return bytes + blockBytes;
}
} // namespace

void* Recycler::Take(std::size_t size) {
    if (size == 0 || size > Largest)
        return ::operator new(size ? size : 1);
    std::size_t kind = ClassOf(size);
    Shelves& shelves = Local();
    FreeBlock*& head = shelves.heads[kind];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    return Refill(shelves, kind);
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
