#pragma once

#include "core/easing/EmptyCoroutine.h"

namespace Quellhorn::Core::Easing {

// Completes right after the next physics step; while time is stopped there is none, so it waits.
class NextFixedFrameCoroutine : public EmptyCoroutine {
public:
    bool WaitsForFixedStep() const override { return true; }

protected:
    bool Step() override;
};

} // namespace Quellhorn::Core::Easing
