#pragma once

#include "core/easing/DoPosition2DJob.h"
#include "core/easing/EasingFunctions.h"
#include "core/easing/PositionEasingJobAnimation.h"
#include "engine/Jobs.h"
#include "engine/Math.h"

#include <memory>
#include <vector>

namespace Quellhorn::Core::Easing {

// Runs every batched position tween of a frame as one parallel job. It owns the tween records and
// six packed arrays kept index-aligned with the list of active records, so the per-frame work is
// plain arithmetic over contiguous memory: the frame update (`Update`) activates tweens whose
// start time has come, refreshes the targets and schedules the job in batches of `BatchSize`; the
// after-frame pass (`LateUpdate`) completes it, places every object, runs the finish actions of
// the tweens that landed and compacts the arrays in one stable pass. While the job is in flight
// the arrays are left alone: tweens registered then (a finish action's included) wait in a side
// list and join at the next frame update. A record whose moved object or target has been
// destroyed, or whose validity flag was cleared, is dropped without its finish action. The host
// `EasingManager` owns one runner and calls `Clear` when it is destroyed.
class EasingPositionJobRunner {
public:
    // Tweens per batch handed to one worker.
    static constexpr int BatchSize = 16;

    EasingPositionJobRunner();
    // Waits for a job still in flight.
    ~EasingPositionJobRunner();
    EasingPositionJobRunner(const EasingPositionJobRunner&) = delete;
    EasingPositionJobRunner& operator=(const EasingPositionJobRunner&) = delete;

    // Registers a tween: active at once when it has started and no job is in flight, else waiting.
    void AddJobAnimaiton(std::shared_ptr<PositionEasingJobAnimation> jobAnimation);
    // The frame update: activates the waiting tweens that have started, then schedules the job
    // over the active ones (nothing when none is active).
    void Update();
    // Points the job's views at the arrays' current storage.
    void ReinitializeJob();
    // Appends `jobAnimation` to the active list and its start values to the arrays; while a job
    // is in flight it waits instead. An easing type outside the named curves logs an error and
    // uses `Linear`.
    void AddActiveAnimation(std::shared_ptr<PositionEasingJobAnimation> jobAnimation);
    // The after-frame pass: completes the job, places every computed object, finishes and removes
    // the tweens that ended. Does nothing when no job is in flight.
    void LateUpdate();
    // Removes active entry `index` and its array entries, keeping the order of the rest. Refused
    // (with an error) while a job is in flight or for an index out of range.
    void RemoveActiveAnimation(int index);
    // Waits for a job in flight, then drops every tween without its finish action and frees the
    // arrays.
    void Clear();

    // True from the scheduling in the frame update to the end of the after-frame pass.
    bool IsJobRunning() const { return isJobRunning; }
    // Tweens being computed each frame.
    int ActiveCount() const { return static_cast<int>(activeAnimations.size()); }
    // Tweens waiting for their start time or for the next frame update.
    int WaitingCount() const { return static_cast<int>(waitingAnimations.size()); }
    // True (the default) to run the job on the worker pool; false computes it on the calling
    // thread in the frame update. Results are placed in the after-frame pass either way.
    bool RunOnWorkers() const { return runOnWorkers; }
    void SetRunOnWorkers(bool value) { runOnWorkers = value; }

private:
    // Copies active entry `from` and its array entries to index `to` (to < from).
    void MoveEntry(int from, int to);
    // Cuts the active list and the arrays to `count` entries, keeping their storage.
    void Truncate(int count);

    std::vector<std::shared_ptr<PositionEasingJobAnimation>> waitingAnimations;
    std::vector<std::shared_ptr<PositionEasingJobAnimation>> activeAnimations;
    // (start time, end time) per active tween.
    std::vector<Engine::Vector2> timeData;
    std::vector<float> useUnscaledTime;
    std::vector<EasingFunction> easingFunctions;
    std::vector<Engine::Vector2> startPositions;
    std::vector<Engine::Vector2> targets;
    std::vector<Engine::Vector2> positions;

    bool isJobRunning = false;
    bool runOnWorkers = true;
    Engine::JobHandle jobHandle;
    DoPosition2DJob job;
    // The arrays' capacity when the job's views were last pointed at them.
    std::size_t jobCapacity = 0;
};

} // namespace Quellhorn::Core::Easing
