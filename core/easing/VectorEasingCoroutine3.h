#pragma once

#include "core/easing/EasingCoroutine.h"
#include "engine/Math.h"

namespace Quellhorn::Core::Easing {

// A tween of a 3D vector, component by component.
class VectorEasingCoroutine3 : public EasingCoroutine<Engine::Vector3> {
public:
    using EasingCoroutine<Engine::Vector3>::EasingCoroutine;

protected:
    Engine::Vector3 Lerp(const Engine::Vector3& a, const Engine::Vector3& b, float t) const override {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
};

} // namespace Quellhorn::Core::Easing
