/*
 * Checks that parallel loops cover their range exactly, in batches, and that job handles wait for
 * their work. Scheduling returns a handle before the work need be done; Complete, destroying the
 * handle or assigning over it waits for the end. The bodies capture locals by reference, so each
 * test relies on that wait before it reads results or returns. Bad arguments and exceptions end up
 * in the log and leave the handle complete.
 */
#include "engine/Jobs.h"

#include "engine/Log.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Quellhorn::Engine;
using namespace std::chrono_literals;

namespace {

struct Split {
    int count, batch;
};
// Covers empty ranges, a batch larger than the range, exact fits and remainders: 100 in batches of
// 7 gives 14 full batches and one of 2.
const Split Splits[] = {{0, 1},   {0, 16},  {1, 1},    {5, 10},   {10, 10},
                        {11, 10}, {100, 7}, {1000, 1}, {4096, 64}};

} // namespace

TEST(Jobs, EveryIndexIsVisitedExactlyOnce) {
    for (const Split& split : Splits) {
        // One slot more than the range, to catch an index equal to the count.
        std::vector<std::atomic<int>> visits(static_cast<size_t>(split.count) + 1);
        JobHandle handle = Jobs::ScheduleParallelFor(split.count, split.batch, [&](int index) {
            visits[static_cast<size_t>(index)].fetch_add(1, std::memory_order_relaxed);
        });
        handle.Complete();
        for (int i = 0; i < split.count; ++i)
            ASSERT_EQ(visits[static_cast<size_t>(i)].load(), 1)
                << split.count << "/" << split.batch << " index " << i;
        EXPECT_EQ(visits.back().load(), 0) << "ran past the end for " << split.count << "/" << split.batch;
    }
}

TEST(Jobs, BatchesAreWholeAlignedAndCoverTheRange) {
    for (const Split& split : Splits) {
        std::mutex mutex;
        std::vector<std::pair<int, int>> ranges;
        Jobs::ScheduleParallelForBatch(split.count, split.batch, [&](int begin, int end) {
            std::lock_guard lock(mutex);
            ranges.emplace_back(begin, end);
        }).Complete();
        // Batches may finish in any order, so they are sorted before checking that each begins
        // where the last ended; 11 in tens gives 0 to 10 and 10 to 11.
        std::sort(ranges.begin(), ranges.end());
        int next = 0;
        for (auto [begin, end] : ranges) {
            EXPECT_EQ(begin, next);
            EXPECT_EQ(end, std::min(split.count, begin + split.batch));
            next = end;
        }
        EXPECT_EQ(next, split.count);
    }
}

TEST(Jobs, HugeCountsDoNotOverflowBatchBounds) {
    std::atomic<int64_t> covered{0};
    std::atomic<int> calls{0};
    // The batch is 1,073,741,824, so the second one's unclamped end would be 2,147,483,648, one
    // past INT_MAX. It has to be cut to INT_MAX, giving two batches.
    Jobs::ScheduleParallelForBatch(INT_MAX, INT_MAX / 2 + 1, [&](int begin, int end) {
        EXPECT_LE(begin, end);
        covered += int64_t{end} - begin;
        ++calls;
    }).Complete();
    EXPECT_EQ(covered.load(), INT_MAX);
    EXPECT_EQ(calls.load(), 2);
}

TEST(Jobs, HandlesCompleteOnceAndDefaultsAreComplete) {
    JobHandle idle;
    EXPECT_TRUE(idle.IsCompleted());
    idle.Complete();

    std::atomic<int> visits{0};
    JobHandle handle = Jobs::ScheduleParallelFor(100, 8, [&](int) { ++visits; });
    handle.Complete();
    EXPECT_TRUE(handle.IsCompleted());
    handle.Complete();
    EXPECT_EQ(visits.load(), 100);
    EXPECT_TRUE(Jobs::ScheduleParallelFor(0, 4, [](int) {}).IsCompleted());
}

TEST(Jobs, SchedulingDoesNotWaitForTheWork) {
    std::atomic<bool> released{false};
    std::atomic<bool> sawRelease{false};
    JobHandle handle = Jobs::ScheduleParallelFor(1, 1, [&](int) {
        // If scheduling ran the body on the spot, the release could never come; the deadline turns
        // that hang into a failed check.
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!released && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        sawRelease = released.load();
    });
    released = true;
    handle.Complete();
    EXPECT_TRUE(sawRelease);
}

TEST(Jobs, DroppedOrOverwrittenHandlesWaitForTheirWork) {
    std::atomic<int> visits{0};
    auto slow = [&](int) {
        std::this_thread::sleep_for(1ms);
        ++visits;
    };
    { JobHandle handle = Jobs::ScheduleParallelFor(20, 1, slow); }
    EXPECT_EQ(visits.load(), 20);

    visits = 0;
    JobHandle handle = Jobs::ScheduleParallelFor(20, 1, slow);
    // The new job has no indices, so all 20 visits must come from the overwritten one, finished
    // during the assignment.
    handle = Jobs::ScheduleParallelFor(0, 1, slow);
    EXPECT_EQ(visits.load(), 20);

    visits = 0;
    JobHandle moved = Jobs::ScheduleParallelFor(20, 1, slow);
    JobHandle target(std::move(moved));
    EXPECT_TRUE(moved.IsCompleted());
    target.Complete();
    EXPECT_EQ(visits.load(), 20);
}

TEST(Jobs, BadArgumentsAreLoggedAndHandled) {
    LogCapture capture;
    std::atomic<int> visits{0};
    Jobs::ScheduleParallelFor(10, 0, [&](int) { ++visits; }).Complete();
    EXPECT_EQ(visits.load(), 10);
    EXPECT_TRUE(Jobs::ScheduleParallelFor(10, 2, nullptr).IsCompleted());
    // One error is for the batch size of 0, which still visits all ten indices, and one for the
    // null body, which yields a completed handle.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST(Jobs, ThrowingBodyIsLoggedNotRethrown) {
    LogCapture capture;
    // Index 17 throws inside the batch from 15 to 19, and Complete must still return normally.
    JobHandle handle = Jobs::ScheduleParallelFor(50, 5, [](int index) {
        if (index == 17)
            throw std::runtime_error("index 17 broke");
    });
    handle.Complete();
    EXPECT_TRUE(handle.IsCompleted());
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "index 17 broke"));
}

TEST(Jobs, WorkerCountIsPositive) {
    EXPECT_GE(Jobs::WorkerCount(), 1);
}
