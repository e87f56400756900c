#pragma once

#include "core/easing/EmptyCoroutine.h"

namespace Quellhorn::Core::Easing {

// Runs its finish action in the next frame's routine pass, never inside the creating call.
class NextFrameCoroutine : public EmptyCoroutine {
public:
    // `action` may be empty; callers may chain `SetOnFinish` instead.
    explicit NextFrameCoroutine(std::function<void()> action = {});

protected:
    bool Step() override;
};

} // namespace Quellhorn::Core::Easing
