/*
 * The setters write into whichever step state is current and return the shared handle, so a change
 * made after creation also reaches a routine the frame list already holds. Start hands shared
 * ownership to the host, which then drives the step functions. A kind ends itself through
 * Complete, which runs the finish action; a caller ends it through Stop, which drops that action
 * unrun.
 */
#include "core/easing/EmptyCoroutine.h"

#include "core/easing/EasingManager.h"
#include "core/easing/FrameRoutines.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace Quellhorn::Core::Easing {

std::shared_ptr<IEasingCoroutine> EmptyCoroutine::SetEasing(EasingType type) {
    StepState& step = state();
    step.easingType = type;
    step.useCurve = false;
    return Self();
}

std::shared_ptr<IEasingCoroutine> EmptyCoroutine::SetEasingCurve(const EasingCurve& curve) {
    StepState& step = state();
    step.easingCurve = curve;
    step.useCurve = true;
    return Self();
}

std::shared_ptr<IEasingCoroutine> EmptyCoroutine::SetOnFinish(Engine::InlineFunction<void()> action) {
    finishCallback = std::move(action);
    return Self();
}

std::shared_ptr<IEasingCoroutine> EmptyCoroutine::SetUnscaledTime(bool value) {
    state().unscaledTime = value;
    return Self();
}

std::shared_ptr<IEasingCoroutine> EmptyCoroutine::SetDelay(float seconds) {
    state().delay = seconds;
    return Self();
}

std::shared_ptr<IEasingCoroutine> EmptyCoroutine::SetTarget(Engine::Object& object) {
    target = Engine::Ref<Engine::Object>(&object);
    state().targetLife = object.Life().get();
    return Self();
}

std::shared_ptr<IEasingCoroutine> EmptyCoroutine::SetStepTouches(const Engine::Object& touched, const void* values) {
    StepState& step = state();
    step.touchedLife = touched.Life().get();
    step.touchedValues = values;
    return Self();
}

void EmptyCoroutine::Stop() {
    // Stopping ends the host's hold on this routine, which may be the last one.
    std::shared_ptr<EmptyCoroutine> keepAlive = weak_from_this().lock();
    // RunStep tests this flag before and after Step, so a routine stopped inside its own step
    // still reports its end as that step returns.
    state().stopped = true;
    isActive = false;
    // Nothing will run the action any more; dropping it frees what it captured.
    finishCallback = {};
    EasingManager::StopCustomCoroutine(coroutine);
}

void EmptyCoroutine::Start() {
    // The lock is null while no shared pointer owns the object, constructors included, so Create
    // calls this only after allocate_shared has returned.
    std::shared_ptr<EmptyCoroutine> self = weak_from_this().lock();
    if (!self) {
        Engine::Log::Error("A timed routine was started without a shared owner; make it with Create");
        return;
    }
    coroutine = EasingManager::StartCustomCoroutine(std::move(self));
}

bool EmptyCoroutine::RunFirstStep() {
    // Set before FirstStep, so that a kind completing at once leaves the flag false.
    isActive = true;
    return FirstStep() || state().stopped;
}

void EmptyCoroutine::Complete() {
    // Moved out first: the action runs once even if it restarts or stops this routine.
    Engine::InlineFunction<void()> action = std::move(finishCallback);
    // Emptied before the call, so an action that the running one sets through SetOnFinish is kept.
    finishCallback = {};
    if (action)
        action();
    isActive = false;
}

float EmptyCoroutine::DeltaTime() {
    return DeltaTime(state());
}

float EmptyCoroutine::DeltaTime(const StepState& step) {
    return step.unscaledTime ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
}

StepState& EmptyCoroutine::state() {
    // While listed, ownState has been moved from. The returned reference holds only until the list
    // grows or compacts, so fetch it anew.
    return frameList ? frameList->StateOf(frameSlot) : ownState;
}

} // namespace Quellhorn::Core::Easing
