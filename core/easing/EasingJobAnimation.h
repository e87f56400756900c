#pragma once

#include "core/easing/EasingType.h"
#include "engine/InlineFunction.h"

#include <functional>

namespace Quellhorn::Core::Easing {

// The record of one batched tween: when it runs on which clock, which curve it follows, and what
// it does when it ends. The runner `EasingPositionJobRunner` copies the timing into its packed
// arrays when the tween becomes active and asks the record, once per frame on the main thread,
// whether it is still running. A record shared with its caller lives as long as someone holds it;
// the runner lets go of it once it has finished or become invalid.
class EasingJobAnimation {
public:
    // `delay` and `duration` in seconds of the chosen clock, counted from now.
    EasingJobAnimation(float duration, float delay, bool useUnscaledTime, Easing::EasingType easingType);
    virtual ~EasingJobAnimation() = default;
    EasingJobAnimation(const EasingJobAnimation&) = delete;
    EasingJobAnimation& operator=(const EasingJobAnimation&) = delete;

    // Seconds on the tween's clock at which it starts moving (creation time plus delay).
    float StartTime() const { return startTime; }
    // Seconds on the tween's clock at which it lands (start time plus duration).
    float EndTime() const { return endTime; }
    // True when the tween counts real time, false for game time.
    bool UseUnscaledTime() const { return useUnscaledTime; }
    // The named curve the tween follows.
    Easing::EasingType EasingType() const { return easingType; }
    // True once the tween's clock has reached its start time.
    bool IsStarted() const { return startTime <= Now(); }
    // True while the tween's clock is before its end time.
    bool IsActive() const { return Now() < endTime; }
    // False once the record must be dropped without its finish action; true at creation.
    virtual bool IsValid() const { return isValid; }
    // Marks the record valid or not; an invalid record is dropped at the runner's next pass.
    void SetValid(bool value) { isValid = value; }

    // Stores the action run once when the tween lands; an empty action clears it.
    virtual void SetOnFinish(Engine::InlineFunction<void()> action);
    // Runs the finish action, when one is set; the runner calls it once, after the last placement.
    virtual void Finish();

private:
    // The tween's clock, in seconds.
    float Now() const;

    float startTime;
    float endTime;
    bool useUnscaledTime;
    Easing::EasingType easingType;
    Engine::InlineFunction<void()> finishCallback;
    bool isValid = true;
};

} // namespace Quellhorn::Core::Easing
