#pragma once

#include "core/easing/EasingFunctions.h"
#include "core/easing/EmptyCoroutine.h"
#include "engine/InlineFunction.h"

#include <functional>
#include <utility>

namespace Quellhorn::Core::Easing {

// A tween of a value of type T from `from` to `to` over `duration` seconds, delivering each
// step's value to its callback. The easing, the authored curve, the time kind and the delay are
// read at every step, so setters chained right after creation take effect. Neither the progress
// nor the eased fraction is clamped; the last step delivers the curve's value past the end and
// then `to` exactly. A duration of 0 or less delivers `to` inside the creating call.
template <class T> class EasingCoroutine : public EmptyCoroutine {
public:
    // `action` receives every step's value and may be empty; `startDelay` in seconds (0: none).
    EasingCoroutine(T start, T end, float seconds, Engine::InlineFunction<void(T)> action, float startDelay)
        : from(std::move(start)), to(std::move(end)), duration(seconds), callback(std::move(action)) {
        delay = startDelay;
    }

protected:
    // The value a fraction `t` of the way from `a` to `b`, without clamping `t`.
    virtual T Lerp(const T& a, const T& b, float t) const = 0;

    bool FirstStep() override {
        elapsed = 0;
        if (duration > 0)
            return false;
        return Finish();
    }

    bool Step() override {
        float delta = DeltaTime();
        if (delay > 0) {
            delay -= delta;
            if (delay > 0)
                return false;
        }
        // In the frame in which the delay runs out the whole delta counts.
        elapsed += delta;
        float progress = elapsed / duration;
        float eased =
            useCurve ? easingCurve.Evaluate(progress) : EasingFunctions::ApplyEasing(progress, easingType);
        if (callback) {
            callback(Lerp(from, to, eased));
            if (stopped)
                return true;
        }
        if (elapsed < duration)
            return false;
        return Finish();
    }

    T from;
    T to;
    float duration;
    Engine::InlineFunction<void(T)> callback;

private:
    // Delivers `to` exactly, then completes, unless the callback stopped the routine.
    bool Finish() {
        if (callback) {
            callback(to);
            if (stopped)
                return true;
        }
        Complete();
        return true;
    }

    float elapsed = 0;
};

} // namespace Quellhorn::Core::Easing
