#pragma once

#include "core/easing/EasingCurve.h"
#include "core/easing/IEasingCoroutine.h"
#include "engine/Object.h"
#include "engine/Prefetch.h"
#include "engine/Recycler.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>
#include <utility>

namespace Quellhorn::Core::Easing {

// The base of every timed routine: the state that all kinds share (activity, finish action,
// easing, delay, time kind, the optional target) and the step protocol the host drives. A routine
// is owned by the handles that callers keep and, while it runs, by the host `EasingManager`,
// which runs its first step inside the creating call and one step per frame after the frame
// update. Routines are made and started together through `Create`, because starting needs the
// finished object (its shared handle and its own kind of step).
class EmptyCoroutine : public IEasingCoroutine, public std::enable_shared_from_this<EmptyCoroutine> {
public:
    // Makes a routine of kind R and starts it on the host; its first step has run on return.
    template <class R, class... Args> static std::shared_ptr<R> Create(Args&&... args) {
        // Hits start and end tweens by the thousand: their blocks are recycled.
        auto routine = std::allocate_shared<R>(Engine::RecyclingAllocator<R>{}, std::forward<Args>(args)...);
        routine->Start();
        return routine;
    }

    // The handle operations, as the interface describes them.
    bool IsActive() const override { return isActive; }
    std::shared_ptr<IEasingCoroutine> SetEasing(EasingType type) override;
    std::shared_ptr<IEasingCoroutine> SetEasingCurve(const EasingCurve& curve) override;
    std::shared_ptr<IEasingCoroutine> SetOnFinish(Engine::InlineFunction<void()> action) override;
    std::shared_ptr<IEasingCoroutine> SetUnscaledTime(bool unscaledTime) override;
    std::shared_ptr<IEasingCoroutine> SetDelay(float seconds) override;
    std::shared_ptr<IEasingCoroutine> SetTarget(Engine::Object& target) override;
    std::shared_ptr<IEasingCoroutine> SetStepTouches(const Engine::Object& touched, const void* values) override;
    void Stop() override;

    // True when the routine resumes after a physics step rather than after a frame.
    virtual bool WaitsForFixedStep() const { return false; }

protected:
    // The kind's first step, inside the creating call; true when it completed at once.
    virtual bool FirstStep() { return false; }
    // The kind's step of one frame; true when it completed.
    virtual bool Step() = 0;
    // Runs the finish action (when one is set), then marks the routine inactive.
    void Complete();
    // The frame's delta, in seconds of the time kind the routine holds now.
    float DeltaTime() const;

    // What every step reads comes first, next to the object's start, so that a step touches as
    // few cache lines as possible.
    bool isActive = false;
    // Set by `Stop`: the routine delivers nothing more, even from inside its own step.
    bool stopped = false;
    bool hasTarget = false;
    bool unscaledTime = false;
    bool useCurve = false;
    EasingType easingType = EasingType::Linear;
    // Seconds before a tween moves; -1 means none.
    float delay = -1;
    Engine::Ref<Engine::Object> target;
    // Only fetched ahead, never read: a fetch of memory that has gone meanwhile does no harm.
    const void* touchedLife = nullptr;
    const void* touchedValues = nullptr;
    EasingCurve easingCurve;
    Engine::InlineFunction<void()> finishCallback;
    // The host's handle of this routine's stepping, used to stop it.
    Engine::RoutineHandle coroutine;

private:
    friend class EasingManager;

    // Starts stepping on the host (first step inside this call).
    void Start();
    // The first step: marks the routine active, then runs its kind's first step. True when the
    // routine has already ended.
    bool RunFirstStep();
    // One later step, in the host's routine pass. True when the routine has ended.
    bool RunStep();
    // Asks the processor for what the next step of this routine reads beyond the routine itself.
    void PrefetchStep() const {
        target.Prefetch();
        Engine::PrefetchLines(touchedLife);
        Engine::PrefetchLines(touchedValues);
    }
    std::shared_ptr<IEasingCoroutine> Self() { return weak_from_this().lock(); }
};

} // namespace Quellhorn::Core::Easing
