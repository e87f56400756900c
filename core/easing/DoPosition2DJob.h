#pragma once

#include "core/easing/EasingFunctions.h"
#include "engine/Math.h"

namespace Quellhorn::Core::Easing {

// The parallel step of the batched position tweens: for every active tween, its fraction of the
// way on its clock, eased by its curve, gives its point between its start and its target. It only
// reads the five input arrays and the two clocks, and each index writes only its own `positions`
// element, so batches run on any worker without locks. The arrays belong to
// `EasingPositionJobRunner`, which re-points these views whenever their storage moves and leaves
// the arrays alone while the job is in flight.
struct DoPosition2DJob {
    // Per tween: (start time, end time) in seconds of its clock.
    const Engine::Vector2* timeData = nullptr;
    // Per tween: 1 for real time, 0 for game time.
    const float* useUnscaledTime = nullptr;
    // Per tween: the curve it follows.
    const EasingFunction* easingFunctions = nullptr;
    // Per tween: the world (x, y) it started from.
    const Engine::Vector2* startPositions = nullptr;
    // Per tween: the target's world (x, y) this frame.
    const Engine::Vector2* targets = nullptr;
    // Per tween, written by the job: the world (x, y) to place it at.
    Engine::Vector2* positions = nullptr;
    // The game clock and the real clock of the frame, in seconds, captured when it is scheduled.
    float scaledTime = 0;
    float unscaledTime = 0;

    // Computes the tween at `index`.
    void Execute(int index) const;
    // Computes the tweens in [begin, end): one batch.
    void Execute(int begin, int end) const;
};

} // namespace Quellhorn::Core::Easing
