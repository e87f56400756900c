#pragma once

#include "core/easing/EasingType.h"

#include <array>

namespace Quellhorn::Core::Easing {

// One easing curve: maps a progress t (0 at the start, 1 at the end) to an eased fraction.
using EasingFunction = float (*)(float t);

// The 31 named easing curves as pure single-precision functions. They keep no state, so the
// worker threads of the batched position job call them through `Functions` while the main thread
// uses `ApplyEasing`. No curve clamps its input: values of t outside 0 to 1 go through the same
// formula, and the Back and Elastic curves leave the 0 to 1 range on purpose.
class EasingFunctions {
public:
    // The curves, one per `EasingType` value and named after it; each maps a float to a float.
    static float Linear(float t);
    static float QuadIn(float t);
    static float QuadOut(float t);
    static float QuadOutIn(float t);
    static float CubicIn(float t);
    static float CubicOut(float t);
    static float CubicInOut(float t);
    static float QuartIn(float t);
    static float QuartOut(float t);
    static float QuartInOut(float t);
    static float QuintIn(float t);
    static float QuintOut(float t);
    static float QuintInOut(float t);
    static float SineIn(float t);
    static float SineOut(float t);
    static float SineInOut(float t);
    static float CircIn(float t);
    static float CircOut(float t);
    static float CircInOut(float t);
    static float ExpoIn(float t);
    static float ExpoOut(float t);
    static float ExpoInOut(float t);
    static float ElasticIn(float t);
    static float ElasticOut(float t);
    static float ElasticInOut(float t);
    static float BackIn(float t);
    static float BackOut(float t);
    static float BackInOut(float t);
    static float BounceIn(float t);
    static float BounceOut(float t);
    static float BounceInOut(float t);

    // The curve of `type` at `t`; a value outside the 31 named curves returns `t` unchanged.
    static float ApplyEasing(float t, EasingType type);
    // True when |a - b| < 0.00001 in single precision (strictly less).
    static bool Approximately(float a, float b);

    // Number of named curves; also the size of `Functions`.
    static constexpr int Count = 31;
    // The curves indexed by their `EasingType` value; fixed at compile time, safe from any thread.
    static const std::array<EasingFunction, Count> Functions;
};

} // namespace Quellhorn::Core::Easing
