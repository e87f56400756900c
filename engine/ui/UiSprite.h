#pragma once

#include "engine/Math.h"
#include "engine/ui/Insets.h"

#include <cstdint>

namespace Quellhorn::Engine {

// The picture an image shows: a region of a texture with its size in pixels, its nine-slice
// borders (pixels from each edge that do not stretch) and its pixels per unit. Texture 0 is
// plain white, which is what an image without a picture shows.
struct UiSprite {
    uint32_t texture = 0;
    Rect uv{0, 0, 1, 1};
    Vector2 pixelSize{0, 0};
    Insets border;
    float pixelsPerUnit = 100;
    constexpr bool operator==(const UiSprite&) const = default;
};

} // namespace Quellhorn::Engine
