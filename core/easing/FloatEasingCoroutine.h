#pragma once

#include "core/easing/EasingCoroutine.h"

namespace Quellhorn::Core::Easing {

// A tween of one float.
class FloatEasingCoroutine : public EasingCoroutine<float> {
public:
    using EasingCoroutine<float>::EasingCoroutine;
};

} // namespace Quellhorn::Core::Easing
