#pragma once

#include "core/easing/EasingCoroutine.h"
#include "engine/Math.h"

namespace Quellhorn::Core::Easing {

// A tween of a 2D vector, component by component.
class VectorEasingCoroutine2 : public EasingCoroutine<Engine::Vector2> {
public:
    using EasingCoroutine<Engine::Vector2>::EasingCoroutine;

protected:
    Engine::Vector2 Lerp(const Engine::Vector2& a, const Engine::Vector2& b, float t) const override {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

} // namespace Quellhorn::Core::Easing
