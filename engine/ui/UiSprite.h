#pragma once

#include "engine/Math.h"
#include "engine/ui/Insets.h"

namespace Quellhorn::Engine {

class Sprite;

// The picture an image shows: a region of an atlas texture with its size in pixels, its
// nine-slice borders (pixels from each edge that do not stretch) and its pixels per unit. `uv`
// runs from the region's bottom-left corner to its top-right in texture coordinates (v grows
// downward in the texture, so its height is negative for an upright picture). Texture -1 is
// plain colour.
struct UiSprite {
    // The picture of a sprite from the sprite library; plain colour for null.
    static UiSprite Of(const Sprite* sprite);

    int texture = -1;
    Rect uv{0, 1, 1, -1};
    Vector2 pixelSize{0, 0};
    Insets border;
    float pixelsPerUnit = 100;
    constexpr bool operator==(const UiSprite&) const = default;
};

} // namespace Quellhorn::Engine
