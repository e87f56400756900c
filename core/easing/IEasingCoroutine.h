#pragma once

#include "core/easing/EasingType.h"
#include "engine/InlineFunction.h"

#include <functional>
#include <memory>

namespace Quellhorn::Engine {
class Object;
}

namespace Quellhorn::Core::Easing {

class EasingCurve;

// The handle of a timed routine that every starter returns. Callers keep it (a shared pointer)
// to test or stop the routine later; every setter returns the same handle so calls chain:
// `DoFloat(...)->SetEasing(EasingType::QuadOut)->SetOnFinish(...)`. The easing and the delay only
// matter to value tweens; the time kind matters to tweens and timed waits.
class IEasingCoroutine {
public:
    virtual ~IEasingCoroutine() = default;

    // True from the routine's first step until it completes, is stopped or loses its target.
    virtual bool IsActive() const = 0;
    // Uses the named curve `type` from the next step on (and stops using an authored curve).
    virtual std::shared_ptr<IEasingCoroutine> SetEasing(EasingType type) = 0;
    // Uses a copy of the authored `curve` from the next step on.
    virtual std::shared_ptr<IEasingCoroutine> SetEasingCurve(const EasingCurve& curve) = 0;
    // Replaces the action run once on normal completion (never after `Stop`).
    virtual std::shared_ptr<IEasingCoroutine> SetOnFinish(Engine::InlineFunction<void()> action) = 0;
    // Counts real time (true) or game time (false) from the next step on.
    virtual std::shared_ptr<IEasingCoroutine> SetUnscaledTime(bool unscaledTime) = 0;
    // Sets the wait before a tween starts moving, in seconds of its time kind.
    virtual std::shared_ptr<IEasingCoroutine> SetDelay(float seconds) = 0;
    // Ties the routine to `target`: once that object is destroyed the routine ends at its next
    // step without delivering a value or its finish action.
    virtual std::shared_ptr<IEasingCoroutine> SetTarget(Engine::Object& target) = 0;
    // Names what each step's action writes: the life record of `touched` and the cache line at
    // `values` (a renderer's drawn values). The host's pass asks the memory system for both ahead
    // of the step, and for the line just before `values`, where a renderer keeps what its notice
    // of a change reads; nothing else reads them, and they may outlive `touched` harmlessly.
    virtual std::shared_ptr<IEasingCoroutine> SetStepTouches(const Engine::Object& touched, const void* values) = 0;
    // Ends the routine: no further value, no end value and no finish action are delivered.
    virtual void Stop() = 0;
};

} // namespace Quellhorn::Core::Easing
