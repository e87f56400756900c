#pragma once

#include "core/easing/EasingCoroutine.h"
#include "engine/Math.h"

namespace Quellhorn::Core::Easing {

// A tween of a 3D vector, component by component.
class VectorEasingCoroutine3 : public EasingCoroutine<Engine::Vector3> {
public:
    using EasingCoroutine<Engine::Vector3>::EasingCoroutine;
};

} // namespace Quellhorn::Core::Easing
