#include "engine/Recycler.h"

#include "engine/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

constexpr std::align_val_t OnLine{CacheLine};

bool OnBoundary(const void* block, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

struct Taken {
    unsigned char* begin;
    std::size_t size;
    bool aligned;
};

void GiveAll(const std::vector<Taken>& taken) {
    for (const Taken& block : taken)
        if (block.aligned)
            Recycler::Give(block.begin, block.size, OnLine);
        else
            Recycler::Give(block.begin, block.size);
}

// Fails if any two blocks share a byte.
void ExpectApart(std::vector<Taken> taken) {
    std::sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < taken.size(); ++i)
        ASSERT_LE(taken[i - 1].begin + taken[i - 1].size, taken[i].begin)
            << "blocks of " << taken[i - 1].size << " and " << taken[i].size << " bytes overlap";
}

// Plain and aligned blocks taken in turn, so that aligned ones are cut after odd sizes and leave
// gaps that become small blocks themselves; taken twice, the second time from the free lists.
TEST(RecyclerTest, AlignedBlocksStayOnACacheLineAndNoBlocksOverlap) {
    const std::size_t sizes[] = {1, 24, 40, 64, 100, 200, 1000, Recycler::Largest, Recycler::Largest + 1};
    for (int round = 0; round < 2; ++round) {
        std::vector<Taken> taken;
        for (int repeat = 0; repeat < 40; ++repeat)
            for (std::size_t size : sizes) {
                taken.push_back({static_cast<unsigned char*>(Recycler::Take(size)), size, false});
                taken.push_back({static_cast<unsigned char*>(Recycler::Take(size, OnLine)), size, true});
                EXPECT_TRUE(OnBoundary(taken.back().begin, CacheLine)) << size << " bytes";
            }
        for (const Taken& block : taken)
            std::memset(block.begin, 0xab, block.size);
        ExpectApart(taken);
        GiveAll(taken);
    }
}

// A freed block serves the next request of its size class, and of its class only; an aligned
// request never gets a plain block of the same size.
TEST(RecyclerTest, FreedBlockIsTakenAgainByItsSizeClass) {
    if (!Recycler::Keeps)
        GTEST_SKIP() << "every block is the global allocator's under AddressSanitizer";
    struct Case {
        std::size_t given;
        bool givenAligned;
        std::size_t asked;
        bool askedAligned;
        bool same;
    };
    const Case cases[] = {
        {40, false, 33, false, true},
        {40, false, 48, false, true},
        {40, false, 49, false, false},
        {40, false, 32, false, false},
        {Recycler::Largest, false, Recycler::Largest - 15, false, true},
        {100, true, 128, true, true},
        {100, true, 129, true, false},
        {64, false, 64, true, false},
        {64, true, 64, false, false},
    };
    auto take = [](std::size_t size, bool aligned) {
        return aligned ? Recycler::Take(size, OnLine) : Recycler::Take(size);
    };
    auto give = [](void* block, std::size_t size, bool aligned) {
        aligned ? Recycler::Give(block, size, OnLine) : Recycler::Give(block, size);
    };
    for (const Case& c : cases) {
        void* given = take(c.given, c.givenAligned);
        give(given, c.given, c.givenAligned);
        void* asked = take(c.asked, c.askedAligned);
        EXPECT_EQ(asked == given, c.same) << c.given << (c.givenAligned ? " aligned" : "") << " then "
                                          << c.asked << (c.askedAligned ? " aligned" : "");
        if (c.askedAligned) {
            EXPECT_TRUE(OnBoundary(asked, CacheLine));
        }
        give(asked, c.asked, c.askedAligned);
        if (asked != given)
            give(take(c.given, c.givenAligned), c.given, c.givenAligned);
    }
}

// A block freed on another thread goes to that thread's shelves and serves it; threads cutting at
// once from the shared chunks never get the same memory.
TEST(RecyclerTest, ThreadsKeepTheirOwnShelves) {
    void* made = Recycler::Take(80);
    void* reused = nullptr;
    std::thread([&] {
        Recycler::Give(made, 80);
        reused = Recycler::Take(80);
        Recycler::Give(reused, 80);
    }).join();
    if (Recycler::Keeps) {
        EXPECT_EQ(reused, made);
    }

    constexpr int Threads = 4;
    std::vector<std::vector<Taken>> perThread(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&taken = perThread[t], t] {
            for (int i = 0; i < 3000; ++i) {
                const std::size_t size = 16 + (i * 7 + t * 13) % 900;
                const bool aligned = i % 3 == 0;
                auto* block = static_cast<unsigned char*>(aligned ? Recycler::Take(size, OnLine)
                                                                  : Recycler::Take(size));
                std::memset(block, t, size);
                taken.push_back({block, size, aligned});
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<Taken> all;
    for (int t = 0; t < Threads; ++t)
        for (const Taken& block : perThread[t]) {
            EXPECT_TRUE(
                std::all_of(block.begin, block.begin + block.size, [t](unsigned char b) { return b == t; }))
                << "a block of thread " << t << " was written by another";
            all.push_back(block);
        }
    ExpectApart(all);
    GiveAll(all);
}

class alignas(CacheLine) LinedComponent : public Component {
public:
    unsigned char bytes[200]{};
};

class HugeComponent : public Component {
public:
    unsigned char bytes[Recycler::Largest * 2]{};
};

// Objects and components are made through their class's operators: a component aligned to a
// cache line gets one, the object holding an aligned transform too, and one beyond the largest
// block lives and dies like any other.
TEST_F(EngineTest, ObjectsAndComponentsComeFromTheRecycler) {
    Start();
    GameObject& object = GameObject::Create("parts");
    EXPECT_TRUE(OnBoundary(&object, alignof(GameObject)));
    auto& lined = object.AddComponent<LinedComponent>();
    auto& huge = object.AddComponent<HugeComponent>();
    EXPECT_TRUE(OnBoundary(&lined, CacheLine));
    std::memset(huge.bytes, 1, sizeof huge.bytes);
    Ref<HugeComponent> watched(&huge);
    Destroy(object);
    Step();
    EXPECT_FALSE(watched);
}

} // namespace
