/*
 * Polls a stored test once per step and completes when it holds.
 */
#include "core/easing/WaitForConditionCoroutine.h"

namespace Quellhorn::Core::Easing {

WaitForConditionCoroutine::WaitForConditionCoroutine(std::function<bool()> test)
    : condition(std::move(test)) {}

bool WaitForConditionCoroutine::Step() {
    // Emptiness is tested first because calling an empty std::function throws.
    if (condition && !condition())
        return false;
    Complete();
    return true;
}

} // namespace Quellhorn::Core::Easing
