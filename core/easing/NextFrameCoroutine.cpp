/*
 * Keeps the given action as its finish action and completes on its first later step.
 */
#include "core/easing/NextFrameCoroutine.h"

namespace Quellhorn::Core::Easing {

NextFrameCoroutine::NextFrameCoroutine(std::function<void()> action) {
    finishCallback = std::move(action);
}

bool NextFrameCoroutine::Step() {
    Complete();
    return true;
}

} // namespace Quellhorn::Core::Easing
