#pragma once

#include "core/easing/EasingCoroutine.h"
#include "engine/Math.h"

namespace Quellhorn::Core::Easing {

// A tween of an RGBA colour, channel by channel; overshooting curves may leave the 0 to 1 range.
class ColorEasingCoroutine : public EasingCoroutine<Engine::Color> {
public:
    using EasingCoroutine<Engine::Color>::EasingCoroutine;
};

} // namespace Quellhorn::Core::Easing
