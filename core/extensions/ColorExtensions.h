#pragma once

#include "engine/Math.h"
#include "engine/ui/Graphic.h"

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
    // Sets the opacity of `graphic`'s colour to `a` in place; returns `graphic` so calls chain.
    static Engine::Graphic& SetAlpha(Engine::Graphic& graphic, float a) {
        graphic.SetColor(SetAlpha(graphic.color(), a));
        return graphic;
    }
};

} // namespace Quellhorn::Core::Extensions
