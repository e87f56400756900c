/*
 * Completes on the first step it receives, running the finish action.
 */
#include "core/easing/NextFixedFrameCoroutine.h"

namespace Quellhorn::Core::Easing {

bool NextFixedFrameCoroutine::Step() {
    Complete();
    return true;
}

} // namespace Quellhorn::Core::Easing
