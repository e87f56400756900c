#pragma once

#include "core/easing/EmptyCoroutine.h"

namespace Quellhorn::Core::Easing {

// A wait for a condition: from the next frame on it tests the condition once per frame and
// completes on the first frame where it holds. The caller adds the finish action with
// `SetOnFinish`. An empty condition counts as met.
class WaitForConditionCoroutine : public EmptyCoroutine {
public:
    // `test` is called on the main thread once per frame until it returns true.
    explicit WaitForConditionCoroutine(std::function<bool()> test);

protected:
    bool Step() override;

private:
    std::function<bool()> condition;
};

} // namespace Quellhorn::Core::Easing
