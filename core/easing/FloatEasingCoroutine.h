#pragma once

#include "core/easing/EasingCoroutine.h"

namespace Quellhorn::Core::Easing {

// A tween of one float.
class FloatEasingCoroutine : public EasingCoroutine<float> {
public:
    using EasingCoroutine<float>::EasingCoroutine;

protected:
    float Lerp(const float& a, const float& b, float t) const override { return a + (b - a) * t; }
};

} // namespace Quellhorn::Core::Easing
