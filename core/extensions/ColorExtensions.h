#pragma once

#include "engine/Math.h"

namespace Quellhorn::Core::Extensions {

// Opacity helpers for colours. Fades and tints change only the alpha of a colour that other code
// may also be changing, so they replace the alpha and keep red, green and blue as they are.
class ColorExtensions {
public:
    // A copy of `color` with its opacity set to `a` (0 transparent to 1 opaque).
    static Engine::Color SetAlpha(Engine::Color color, float a) {
        color.a = a;
        return color;
    }
};

} // namespace Quellhorn::Core::Extensions
