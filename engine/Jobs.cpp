/*
 * Cuts an index range into batches and runs them on oneTBB workers while the scheduling thread
 * carries on. ScheduleParallelFor wraps its per-index function in a per-batch one and passes it to
 * ScheduleParallelForBatch, which keeps the body, task group and done flag in one block. The
 * running task holds a bare pointer to that block, so the owning JobHandle waits for the task
 * before freeing it.
 */
#include "engine/Jobs.h"

#include "engine/Log.h"
#include "engine/Recycler.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

namespace Quellhorn::Engine {

// Made and ended on the scheduling thread every frame by several systems: its block is recycled.
struct JobHandle::Work : Recycled {
    // Shared by all batches, so several workers may call it at the same time.
    std::function<void(int, int)> body;
    tbb::task_group group;
    std::atomic<bool> done{false};
};

JobHandle::JobHandle() noexcept = default;

JobHandle::JobHandle(std::unique_ptr<Work> scheduled) : work(std::move(scheduled)) {}

JobHandle::~JobHandle() {
    Complete();
}

JobHandle::JobHandle(JobHandle&& other) noexcept : work(std::move(other.work)) {}

JobHandle& JobHandle::operator=(JobHandle&& other) noexcept {
    if (this != &other) {
        // Without this wait the assignment below would free a block its task still uses.
        Complete();
        work = std::move(other.work);
    }
    return *this;
}

void JobHandle::Complete() {
    if (!work)
        return;
    // The task catches everything itself, so waiting cannot throw here.
    work->group.wait();
    work.reset();
}

bool JobHandle::IsCompleted() const {
    // Acquire pairs with the release store in the task: a caller that sees true also sees what the
    // loop wrote.
    return !work || work->done.load(std::memory_order_acquire);
}

JobHandle Jobs::ScheduleParallelForBatch(int count, int batch, std::function<void(int, int)> fn) {
    if (count <= 0)
        return {};
    if (!fn) {
        Log::Error("ScheduleParallelFor was given no function; nothing to run");
        return {};
    }
    if (batch <= 0) {
        Log::Error("ScheduleParallelFor batch size {} is not positive; using 1", batch);
        batch = 1;
    }
    auto work = std::make_unique<JobHandle::Work>();
    work->body = std::move(fn);
    JobHandle::Work* shared = work.get();
    work->group.run([shared, count, batch] {
        // 64-bit so that count and batch near INT_MAX do not overflow.
        int64_t batches = (static_cast<int64_t>(count) + batch - 1) / batch;
        try {
            tbb::parallel_for(int64_t{0}, batches, [shared, count, batch](int64_t index) {
                int64_t begin = index * batch;
                // The last batch may be short: count 10 with batch 4 gives 3 batches, [0, 4), [4,
                // 8) and [8, 10).
                int64_t end = std::min<int64_t>(count, begin + batch);
                shared->body(static_cast<int>(begin), static_cast<int>(end));
            });
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Error("A job threw something that is not an exception");
        }
        // Also reached after an exception, so a loop that stopped early still counts as finished.
        shared->done.store(true, std::memory_order_release);
    });
    return JobHandle(std::move(work));
}

JobHandle Jobs::ScheduleParallelFor(int count, int batch, std::function<void(int)> fn) {
    // Tested before wrapping, because the lambda below makes a non-empty function even around an
    // empty one.
    if (!fn) {
        Log::Error("ScheduleParallelFor was given no function; nothing to run");
        return {};
    }
    return ScheduleParallelForBatch(count, batch, [fn = std::move(fn)](int begin, int end) {
        for (int index = begin; index < end; ++index)
            fn(index);
    });
}

int Jobs::WorkerCount() {
    return tbb::this_task_arena::max_concurrency();
}

} // namespace Quellhorn::Engine
