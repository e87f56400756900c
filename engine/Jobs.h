#pragma once

#include <functional>
#include <memory>

namespace Quellhorn::Engine {

class JobHandle;

// Runs data-parallel loops on the shared worker pool. A loop over [0, count) is cut into batches
// of `batch` indexes, each batch runs on some worker, and the caller gets a handle to wait on.
namespace Jobs {
// Calls fn(index) once for every index in [0, count), in batches of `batch` indexes.
JobHandle ScheduleParallelFor(int count, int batch, std::function<void(int index)> fn);
// Calls fn(begin, end) once per batch [begin, end) covering [0, count); end - begin <= batch.
JobHandle ScheduleParallelForBatch(int count, int batch, std::function<void(int begin, int end)> fn);
// How many threads can run jobs at once, the calling thread included.
int WorkerCount();
} // namespace Jobs

// The one owner of a scheduled loop. Complete waits for it; a handle also waits when destroyed or
// overwritten, so the loop never outlives the data it touches. A default handle is complete.
// An exception thrown by the loop body is logged and stops the rest of the loop.
class JobHandle {
public:
    JobHandle() noexcept;
    ~JobHandle();
    JobHandle(JobHandle&& other) noexcept;
    // Completes this handle's own loop before taking over the other's.
    JobHandle& operator=(JobHandle&& other) noexcept;
    JobHandle(const JobHandle&) = delete;
    JobHandle& operator=(const JobHandle&) = delete;

    // Waits until every batch has run. Calling it again does nothing.
    void Complete();
    // True once the loop has finished, without waiting.
    bool IsCompleted() const;

private:
    struct Work;
    explicit JobHandle(std::unique_ptr<Work> scheduled);
    friend JobHandle Jobs::ScheduleParallelForBatch(int, int, std::function<void(int, int)>);

    std::unique_ptr<Work> work;
};

} // namespace Quellhorn::Engine
