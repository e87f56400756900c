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

// The value a fraction `t` of the way from `a` to `b`, component by component, without clamping `t`.
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Engine::Vector2 LerpUnclamped(const Engine::Vector2& a, const Engine::Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline Engine::Vector3 LerpUnclamped(const Engine::Vector3& a, const Engine::Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline Engine::Color LerpUnclamped(const Engine::Color& a, const Engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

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
        float eased = step.useCurve                             ? step.easingCurve.Evaluate(progress)
                      : step.easingType == EasingType::Linear ? progress
                                                                : EasingFunctions::ApplyEasing(progress, step.easingType);
        if (const Action& action = *std::get_if<Action>(&step.action)) {
            action(LerpUnclamped(Load(step.from), Load(step.to), eased));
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
