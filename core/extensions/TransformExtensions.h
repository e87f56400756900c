#pragma once

#include "engine/Transform.h"

namespace Quellhorn::Core::Extensions {

// Transform helpers used when pooled objects are parented again and must start from a clean place.
class TransformExtensions {
public:
    // Sets local position (0, 0, 0), the identity rotation and local scale (1, 1, 1); returns
    // `transform` so that calls chain.
    static Engine::Transform& ResetLocal(Engine::Transform& transform) {
        transform.ResetLocal();
        return transform;
    }
};

} // namespace Quellhorn::Core::Extensions
