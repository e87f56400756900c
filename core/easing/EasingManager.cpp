/*
 * Hosts timed routines and steps them in one of two ways. `StartCustomCoroutine` gives a routine
 * that waits for physics steps its own engine routine, `Drive`, and hands the others to
 * `RunOnFrames`, which keeps them in a shared list walked by `StepFrames`. Either way the first
 * step runs before any waiting, and a step that returns true ends the routine. The component also
 * passes its frame callbacks on to the runner of the batched position tweens.
 */
#include "core/easing/EasingManager.h"

#include "core/easing/EmptyCoroutine.h"
#include "core/easing/FloatEasingCoroutine.h"
#include "core/easing/NextFixedFrameCoroutine.h"
#include "core/easing/NextFrameCoroutine.h"
#include "core/easing/WaitCoroutine.h"
#include "core/easing/WaitForConditionCoroutine.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"

namespace Quellhorn::Core::Easing {

Engine::StartupHook EasingManager::clearInstance{Engine::StartupPhase::ProcessStart, [] { current.Reset(); }};

std::shared_ptr<IEasingCoroutine> EasingManager::DoFloat(float from, float to, float duration,
                                                         Engine::InlineFunction<void(float)> action,
                                                         float delay) {
    return EmptyCoroutine::Create<FloatEasingCoroutine>(from, to, duration, std::move(action), delay);
}

std::shared_ptr<IEasingCoroutine> EasingManager::DoAfter(float seconds, std::function<void()> action,
                                                         bool unscaledTime) {
    return EmptyCoroutine::Create<WaitCoroutine>(seconds, std::move(action), unscaledTime);
}

std::shared_ptr<IEasingCoroutine> EasingManager::DoAfter(std::function<bool()> condition) {
    return EmptyCoroutine::Create<WaitForConditionCoroutine>(std::move(condition));
}

std::shared_ptr<IEasingCoroutine> EasingManager::DoNextFrame(std::function<void()> action) {
    return EmptyCoroutine::Create<NextFrameCoroutine>(std::move(action));
}

std::shared_ptr<IEasingCoroutine> EasingManager::DoNextFrame() {
    return EmptyCoroutine::Create<NextFrameCoroutine>();
}

std::shared_ptr<IEasingCoroutine> EasingManager::DoNextFixedFrame() {
    return EmptyCoroutine::Create<NextFixedFrameCoroutine>();
}

Engine::RoutineHandle EasingManager::StartCustomCoroutine(std::shared_ptr<EmptyCoroutine> routine) {
    EasingManager* host = instance();
    if (!host) {
        Engine::Log::Error("A timed routine was started with no EasingManager in the scene");
        return {};
    }
    if (routine->WaitsForFixedStep())
        return host->StartRoutine(host->Drive(std::move(routine)));
    host->RunOnFrames(std::move(routine));
    // Empty even though the routine was accepted: the list is stepped by one shared engine
    // routine, and a handle to that would stop everything in it.
    return {};
}

void EasingManager::RunOnFrames(std::shared_ptr<EmptyCoroutine> routine) {
    // Also true on the first start, as `frameStepper` is set nowhere else.
    if (!frameStepper.IsRunning()) {
        // The engine ended the stepper with the host's object: what it held ended silently.
        frameRoutines->Abandon();
        // A new list, because the earlier stepper was given its own shared pointer to the old one.
        frameRoutines = std::make_shared<FrameRoutines>();
        // Starts before the routine's first step, so a host that refuses leaves the routine
        // entirely unrun.
        frameStepper = StartRoutine(StepFrames(frameRoutines));
        if (!frameStepper.IsRunning())
            return; // an inactive host refuses, and says so
    }
    if (routine->RunFirstStep())
        return;
    frameRoutines->Add(std::move(routine), Engine::Time::frameCount());
}

// Takes the list by value: the coroutine keeps its own shared pointer, so the list outlives a
// replaced `frameRoutines` for as long as this routine exists.
Engine::Routine EasingManager::StepFrames(std::shared_ptr<FrameRoutines> list) {
    for (;;) {
        co_await Engine::WaitFrame();
        list->StepAll();
    }
}

void EasingManager::StopCustomCoroutine(const Engine::RoutineHandle& handle) {
    if (instance())
        handle.Stop();
}

void EasingManager::OnCreate() {
    if (EasingManager* other = instance(); other && other != this) {
        Engine::Destroy(*this);
        return;
    }
    current = Engine::Ref<EasingManager>(this);
}

void EasingManager::OnUpdate() {
    positionJobRunner.Update();
}

void EasingManager::OnLateUpdate() {
    positionJobRunner.LateUpdate();
}

void EasingManager::OnDestroy() {
    // Waits for a job in flight before the runner's arrays go away with this component.
    positionJobRunner.Clear();
    frameRoutines->Abandon();
    // A duplicate host that removed itself in `OnCreate` also ends up here and must not clear the
    // reference to the live one.
    if (instance() == this)
        current.Reset();
}

Engine::Routine EasingManager::Drive(std::shared_ptr<EmptyCoroutine> routine) {
    if (routine->RunFirstStep())
        co_return;
    // Waits before each further step, since the first has already run in this same call.
    do
        co_await Engine::WaitFixedStep();
    while (!routine->RunStep());
}

} // namespace Quellhorn::Core::Easing
