#pragma once

#include "core/easing/EmptyCoroutine.h"

namespace Quellhorn::Core::Easing {

// A wait of a number of seconds that runs its finish action when the frame deltas summed since
// its creation reach its duration. It reads the time kind at every step, so a kind chosen on the
// handle right after creation applies to the whole wait; a duration of 0 or less ends on the
// next frame. The delay has no effect on it.
class WaitCoroutine : public EmptyCoroutine {
public:
    // Waits `seconds` of game time, or of real time when `unscaled` is set.
    WaitCoroutine(float seconds, std::function<void()> action, bool unscaled);

protected:
    bool FirstStep() override;
    bool Step() override;

private:
    float duration;
    float remaining = 0;
};

} // namespace Quellhorn::Core::Easing
