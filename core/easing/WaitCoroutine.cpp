/*
 * Counts a duration down by frame deltas and completes when none is left.
 */
#include "core/easing/WaitCoroutine.h"

namespace Quellhorn::Core::Easing {

WaitCoroutine::WaitCoroutine(float seconds, std::function<void()> action, bool unscaled) : duration(seconds) {
    finishCallback = std::move(action);
    state().unscaledTime = unscaled;
}

bool WaitCoroutine::FirstStep() {
    remaining = duration;
    return false;
}

bool WaitCoroutine::Step() {
    remaining -= DeltaTime();
    // Waiting 0.05 s in 0.02 s frames leaves 0.03, 0.01, then -0.01: the third step completes.
    if (remaining > 0)
        return false;
    Complete();
    return true;
}

} // namespace Quellhorn::Core::Easing
