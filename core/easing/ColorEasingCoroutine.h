#pragma once

#include "core/easing/EasingCoroutine.h"
#include "engine/Math.h"

namespace Quellhorn::Core::Easing {

// A tween of an RGBA colour, channel by channel; overshooting curves may leave the 0 to 1 range.
class ColorEasingCoroutine : public EasingCoroutine<Engine::Color> {
public:
    using EasingCoroutine<Engine::Color>::EasingCoroutine;

protected:
    Engine::Color Lerp(const Engine::Color& a, const Engine::Color& b, float t) const override {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

} // namespace Quellhorn::Core::Easing
