/*
 * Moves batched tweens from a waiting list to an active list, computes their positions in a job
 * and places the results later in the frame. The active records and six arrays share one index, so
 * whatever adds, moves or removes an entry must do so in all seven. The job reads the arrays
 * through raw pointers, which `ReinitializeJob` sets again when storage changes. `isJobRunning`
 * guards the span from `Update` to the end of `LateUpdate`, during which new tweens go to the
 * waiting list.
 */
#include "core/easing/EasingPositionJobRunner.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <utility>

namespace Quellhorn::Core::Easing {

namespace {
// Starting sizes, not limits: the lists grow past them when needed.
constexpr std::size_t waitingCapacity = 10;
constexpr std::size_t activeCapacity = 50;
} // namespace

EasingPositionJobRunner::EasingPositionJobRunner() {
    waitingAnimations.reserve(waitingCapacity);
    activeAnimations.reserve(activeCapacity);
    timeData.reserve(activeCapacity);
    useUnscaledTime.reserve(activeCapacity);
    easingFunctions.reserve(activeCapacity);
    startPositions.reserve(activeCapacity);
    targets.reserve(activeCapacity);
    positions.reserve(activeCapacity);
    ReinitializeJob();
}

EasingPositionJobRunner::~EasingPositionJobRunner() {
    // The job works through pointers into this object, so it must end before the members are
    // destroyed.
    jobHandle.Complete();
}

void EasingPositionJobRunner::AddJobAnimaiton(std::shared_ptr<PositionEasingJobAnimation> jobAnimation) {
    if (!jobAnimation)
        return;
    if (jobAnimation->IsStarted() && !isJobRunning)
        AddActiveAnimation(std::move(jobAnimation));
    else
        waitingAnimations.push_back(std::move(jobAnimation));
}

void EasingPositionJobRunner::Update() {
    // The host may have missed an after-frame pass (deactivated mid-frame): finish that job
    // first, so the arrays are never touched while it runs.
    if (isJobRunning)
        LateUpdate();

    // Compacts the waiting list in place and in order. With A and C not yet started and B started,
    // A stays at 0, B becomes active, C moves to 1 and the list is cut to 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waitingAnimations.size(); ++i) {
        std::shared_ptr<PositionEasingJobAnimation>& animation = waitingAnimations[i];
        if (!animation->IsValid())
            continue;
        // No job is in flight at this point, so `AddActiveAnimation` cannot push back into the
        // list being walked, which could leave `animation` dangling.
        if (animation->IsStarted())
            AddActiveAnimation(std::move(animation));
        else
            waitingAnimations[kept++] = std::move(animation);
    }
    waitingAnimations.resize(kept);

    if (activeAnimations.empty())
        return;

    // Refreshing the targets also drops records that lost an object, in one stable pass.
    const int count = ActiveCount();
    int write = 0;
    for (int i = 0; i < count; ++i) {
        if (!activeAnimations[static_cast<std::size_t>(i)]->IsValid())
            continue;
        if (write != i)
            MoveEntry(i, write);
        // Reads the record at `write`, not `i`: after `MoveEntry` the slot at `i` holds a null
        // pointer.
        targets[static_cast<std::size_t>(write)] =
            activeAnimations[static_cast<std::size_t>(write)]->Target();
        ++write;
    }
    Truncate(write);
    if (write == 0)
        return;

    // Both clocks are read once here, so all tweens of the frame are computed for the same moment.
    job.scaledTime = Engine::Time::time();
    job.unscaledTime = Engine::Time::unscaledTime();
    if (runOnWorkers) {
        // Only a pointer to the member is captured, so `job` and the arrays behind it must stay
        // unchanged until `Complete` returns.
        const DoPosition2DJob* scheduled = &job;
        jobHandle = Engine::Jobs::ScheduleParallelForBatch(
            write, BatchSize, [scheduled](int begin, int end) { scheduled->Execute(begin, end); });
    } else {
        job.Execute(0, write);
    }
    // Set for the inline path too, so that `LateUpdate` places its results in the same way.
    isJobRunning = true;
}

void EasingPositionJobRunner::ReinitializeJob() {
    job.timeData = timeData.data();
    job.useUnscaledTime = useUnscaledTime.data();
    job.easingFunctions = easingFunctions.data();
    job.startPositions = startPositions.data();
    job.targets = targets.data();
    job.positions = positions.data();
    // Remembered so that `AddActiveAnimation` can tell when growth has moved the storage.
    jobCapacity = timeData.capacity();
}

void EasingPositionJobRunner::AddActiveAnimation(std::shared_ptr<PositionEasingJobAnimation> jobAnimation) {
    if (!jobAnimation)
        return;
    if (isJobRunning) {
        waitingAnimations.push_back(std::move(jobAnimation));
        return;
    }
    int type = static_cast<int>(jobAnimation->EasingType());
    // Checked before the table lookup below: a type of 31 or -1 would read outside `Functions`.
    if (type < 0 || type >= EasingFunctions::Count) {
        Engine::Log::Error("A batched position tween has easing type {}, which names no curve; using Linear",
                           type);
        type = static_cast<int>(EasingType::Linear);
    }
    timeData.push_back({jobAnimation->StartTime(), jobAnimation->EndTime()});
    useUnscaledTime.push_back(jobAnimation->UseUnscaledTime() ? 1.0f : 0.0f);
    easingFunctions.push_back(EasingFunctions::Functions[static_cast<std::size_t>(type)]);
    startPositions.push_back(jobAnimation->Position());
    targets.push_back(jobAnimation->Target());
    // Holds the index until a job has run; `LateUpdate` reads no position before that.
    positions.push_back({0, 0});
    // Moved last, because the lines above still read from the record.
    activeAnimations.push_back(std::move(jobAnimation));
    if (timeData.capacity() != jobCapacity)
        ReinitializeJob();
}

void EasingPositionJobRunner::LateUpdate() {
    if (!isJobRunning)
        return;
    // The results may be read only once the workers are done.
    jobHandle.Complete();

    // `isJobRunning` stays set during the walk, so a tween registered by a finish action waits
    // for the next frame update instead of joining arrays the walk is compacting.
    const int count = ActiveCount();
    int write = 0;
    for (int i = 0; i < count; ++i) {
        PositionEasingJobAnimation& animation = *activeAnimations[static_cast<std::size_t>(i)];
        // A record that became invalid after scheduling is neither placed nor finished, and its
        // slot is overwritten or cut off below.
        if (!animation.IsValid())
            continue;
        // Reads at `i`, where the job wrote the result. Placing comes before the activity check,
        // so a landing tween gets its last position before its finish action runs.
        animation.SetPosition(positions[static_cast<std::size_t>(i)]);
        if (animation.IsActive()) {
            // Closes the gaps left by ended tweens: if the middle one of three lands, entry 2
            // moves to 1 and the lists are cut to 2.
            if (write != i)
                MoveEntry(i, write);
            ++write;
            continue;
        }
        animation.Finish();
    }
    Truncate(write);
    // Cleared only after the arrays are back in line, so tweens registered from now on may join
    // them directly.
    isJobRunning = false;
}

void EasingPositionJobRunner::RemoveActiveAnimation(int index) {
    if (isJobRunning) {
        Engine::Log::Error("A batched position tween cannot be removed while its job is in flight");
        return;
    }
    if (index < 0 || index >= ActiveCount()) {
        Engine::Log::Error("There is no active batched position tween at index {}", index);
        return;
    }
    // Erases the same index from all seven lists; leaving one out would pair later tweens with
    // another's data.
    const auto at = static_cast<std::ptrdiff_t>(index);
    activeAnimations.erase(activeAnimations.begin() + at);
    timeData.erase(timeData.begin() + at);
    useUnscaledTime.erase(useUnscaledTime.begin() + at);
    easingFunctions.erase(easingFunctions.begin() + at);
    startPositions.erase(startPositions.begin() + at);
    targets.erase(targets.begin() + at);
    positions.erase(positions.begin() + at);
}

void EasingPositionJobRunner::Clear() {
    // Must come first, as workers may still be using the arrays emptied below.
    jobHandle.Complete();
    isJobRunning = false;
    waitingAnimations = {};
    activeAnimations = {};
    timeData = {};
    useUnscaledTime = {};
    easingFunctions = {};
    startPositions = {};
    targets = {};
    positions = {};
    // Without this the job would keep pointers taken before the arrays were replaced.
    ReinitializeJob();
}

void EasingPositionJobRunner::MoveEntry(int from, int to) {
    const auto source = static_cast<std::size_t>(from);
    const auto destination = static_cast<std::size_t>(to);
    // Leaves a null record at `from`, so callers must overwrite that slot or cut it off with
    // `Truncate` before anyone uses it.
    activeAnimations[destination] = std::move(activeAnimations[source]);
    timeData[destination] = timeData[source];
    useUnscaledTime[destination] = useUnscaledTime[source];
    easingFunctions[destination] = easingFunctions[source];
    startPositions[destination] = startPositions[source];
    targets[destination] = targets[source];
    positions[destination] = positions[source];
}

// Callers only ever shrink the lists, which does not reallocate, so the job's pointers stay valid
// without `ReinitializeJob`.
void EasingPositionJobRunner::Truncate(int count) {
    const auto size = static_cast<std::size_t>(count);
    activeAnimations.resize(size);
    timeData.resize(size);
    useUnscaledTime.resize(size);
    easingFunctions.resize(size);
    startPositions.resize(size);
    targets.resize(size);
    positions.resize(size);
}

} // namespace Quellhorn::Core::Easing
