#include "core/easing/EasingJobAnimation.h"

#include "engine/Time.h"

#include <utility>

namespace Quellhorn::Core::Easing {

EasingJobAnimation::EasingJobAnimation(float duration, float delay, bool unscaledTime,
                                       Easing::EasingType type)
    : useUnscaledTime(unscaledTime), easingType(type) {
    startTime = Now() + delay;
    endTime = startTime + duration;
}

void EasingJobAnimation::SetOnFinish(Engine::InlineFunction<void()> action) {
    finishCallback = std::move(action);
}

void EasingJobAnimation::Finish() {
    // Moved out first so the action runs once even if it sets a new one on this record.
    Engine::InlineFunction<void()> action = std::move(finishCallback);
    finishCallback = {};
    if (action)
        action();
}

float EasingJobAnimation::Now() const {
    return useUnscaledTime ? Engine::Time::unscaledTime() : Engine::Time::time();
}

} // namespace Quellhorn::Core::Easing
