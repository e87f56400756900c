#pragma once

#include "core/easing/EasingCurve.h"
#include "core/easing/IEasingCoroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Recycler.h"
#include "engine/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace Quellhorn::Core::Easing {

class FrameRoutines;

// What a routine's step reads and writes, beside the kind's own fields. The routine keeps it
// itself until it joins the host's frame list; from then on the list keeps it, next to every
// other routine's, so that the pass over thousands of tweens walks one run of memory instead of
// each routine's own scattered object. The handle's setters reach it wherever it is.
struct StepState {
    // Seconds before a tween moves; -1 means none.
    float delay = -1;
    // A value tween's time moved so far and its length, in seconds.
    float elapsed = 0;
    float duration = 0;
    EasingType easingType = EasingType::Linear;
    // Set by `Stop`: the routine delivers nothing more, even from inside its own step.
    bool stopped = false;
    bool unscaledTime = false;
    bool useCurve = false;
    // The life record of the object the routine is tied to, or null; the routine's own
    // reference keeps it.
    const Engine::ObjectLife* targetLife = nullptr;
    // Only fetched ahead, never read: a fetch of memory that has gone meanwhile does no harm.
    const void* touchedLife = nullptr;
    const void* touchedValues = nullptr;
    // A value tween's ends, as the floats of its value type.
    std::array<float, 4> from{};
    std::array<float, 4> to{};
    EasingCurve easingCurve;
    // A value tween's action, called with each step's value; kept here so that a step reads
    // nothing of the routine's own object.
    std::variant<std::monostate, Engine::InlineFunction<void(float)>, Engine::InlineFunction<void(Engine::Vector2)>,
                 Engine::InlineFunction<void(Engine::Vector3)>, Engine::InlineFunction<void(Engine::Color)>>
        action;
};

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
    float DeltaTime();
    static float DeltaTime(const StepState& step);
    // The step state, wherever it is kept now.
    StepState& state();
    // True when the routine ends before its step: stopped, or its target destroyed (which
    // ends it without its finish action).
    bool EndsBeforeStep(StepState& step) {
        if (step.stopped)
            return true;
        if (step.targetLife && !step.targetLife->target) {
            isActive = false;
            finishCallback = {};
            return true;
        }
        return false;
    }

    // The frame list's call for one step of a routine whose state it keeps; true when the
    // routine has ended. Kinds whose step needs no virtual call give their own.
    using FrameStep = bool (*)(EmptyCoroutine& routine, StepState& step);
    virtual FrameStep FrameStepper() const { return &StepOnFrame; }

    // Stopped, completed or target lost: the handle reads inactive.
    bool isActive = false;

private:
    // The frame list keeping the step state, and the routine's slot in it; null while not
    // listed. Next to the activity and the finish action: a routine that ends reads and writes
    // only the first lines of its object.
    uint32_t frameSlot = 0;
    FrameRoutines* frameList = nullptr;

protected:
    Engine::InlineFunction<void()> finishCallback;
    Engine::Ref<Engine::Object> target;
    // The host's handle of this routine's stepping, used to stop it.
    Engine::RoutineHandle coroutine;

private:
    friend class EasingManager;
    friend class FrameRoutines;

    // Starts stepping on the host (first step inside this call).
    void Start();
    // The first step: marks the routine active, then runs its kind's first step. True when the
    // routine has already ended.
    bool RunFirstStep();
    // One later step, in the host's routine pass. True when the routine has ended.
    bool RunStep() { return RunStep(state()); }
    bool RunStep(StepState& step) {
        if (EndsBeforeStep(step))
            return true;
        return Step() || step.stopped;
    }
    static bool StepOnFrame(EmptyCoroutine& routine, StepState& step) { return routine.RunStep(step); }
    std::shared_ptr<IEasingCoroutine> Self() { return weak_from_this().lock(); }

    // The step state while the routine is not listed.
    StepState ownState;
};

} // namespace Quellhorn::Core::Easing
