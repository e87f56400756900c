#pragma once

#include "core/easing/EasingFunctions.h"
#include "core/easing/EmptyCoroutine.h"
#include "engine/InlineFunction.h"
#include "engine/Math.h"

#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace Quellhorn::Core::Easing {

// A tween of a value of type T from `from` to `to` over `duration` seconds, delivering each
// step's value to its callback. The easing, the authored curve, the time kind and the delay are
// read at every step, so setters chained right after creation take effect. Neither the progress
// nor the eased fraction is clamped; the last step delivers the curve's value past the end and
// then `to` exactly. A duration of 0 or less delivers `to` inside the creating call. T is a
// value of up to four floats; its ends and its action are kept in the step state, with the timing.
template <class T> class EasingCoroutine : public EmptyCoroutine {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(StepState::from));

public:
    // `action` receives every step's value and may be empty; `startDelay` in seconds (0: none).
    EasingCoroutine(T start, T end, float seconds, Engine::InlineFunction<void(T)> action, float startDelay) {
        StepState& step = state();
        step.action.template emplace<Action>(std::move(action));
        std::memcpy(step.from.data(), &start, sizeof(T));
        std::memcpy(step.to.data(), &end, sizeof(T));
        step.duration = seconds;
        step.delay = startDelay;
    }

protected:
    bool FirstStep() override {
        StepState& step = state();
        step.elapsed = 0;
        if (step.duration > 0)
            return false;
        return Finish(step);
    }

    bool Step() override { return StepValue(state()); }

    // The frame list steps tweens without a virtual call.
    FrameStep FrameStepper() const override { return &StepOnFrame; }

private:
    using Action = Engine::InlineFunction<void(T)>;

    // The value a fraction `t` of the way from `a` to `b`, without clamping `t` (the vectors' and
    // the colour's own Lerp don't clamp).
    static T Between(const T& a, const T& b, float t) {
        if constexpr (std::is_same_v<T, float>)
            return Engine::Mathf::LerpUnclamped(a, b, t);
        else
            return T::Lerp(a, b, t);
    }

    static T Load(const std::array<float, 4>& floats) {
        T value;
        std::memcpy(static_cast<void*>(&value), floats.data(), sizeof(T));
        return value;
    }

    static bool StepOnFrame(EmptyCoroutine& routine, StepState& step) {
        auto& tween = static_cast<EasingCoroutine&>(routine);
        if (tween.EndsBeforeStep(step))
            return true;
        return tween.StepValue(step) || step.stopped;
    }

    bool StepValue(StepState& step) {
        float delta = DeltaTime(step);
        if (step.delay > 0) {
            step.delay -= delta;
            if (step.delay > 0)
                return false;
        }
        // In the frame in which the delay runs out the whole delta counts.
        step.elapsed += delta;
        float progress = step.elapsed / step.duration;
        float eased = step.useCurve ? step.easingCurve.Evaluate(progress)
                      : step.easingType == EasingType::Linear
                          ? progress
                          : EasingFunctions::ApplyEasing(progress, step.easingType);
        if (const Action& action = *std::get_if<Action>(&step.action)) {
            action(Between(Load(step.from), Load(step.to), eased));
            if (step.stopped)
                return true;
        }
        if (step.elapsed < step.duration)
            return false;
        return Finish(step);
    }

    // Delivers `to` exactly, then completes, unless the callback stopped the routine.
    bool Finish(StepState& step) {
        if (const Action& action = *std::get_if<Action>(&step.action)) {
            action(Load(step.to));
            if (step.stopped)
                return true;
        }
        Complete();
        return true;
    }
};

} // namespace Quellhorn::Core::Easing
