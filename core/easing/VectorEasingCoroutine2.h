#pragma once

#include "core/easing/EasingCoroutine.h"
#include "engine/Math.h"

namespace Quellhorn::Core::Easing {

// A tween of a 2D vector, component by component.
class VectorEasingCoroutine2 : public EasingCoroutine<Engine::Vector2> {
public:
    using EasingCoroutine<Engine::Vector2>::EasingCoroutine;
};

} // namespace Quellhorn::Core::Easing
