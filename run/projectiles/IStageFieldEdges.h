#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace Quellhorn::Core {

// The stage field's limits as bouncing projectiles see them: whether a point lies beyond one of
// the field's edges and by how much. A field with no edge on a side answers false and 0 there.
// The field registers itself as the current one when it is made; with none registered a
// projectile bounces off the view alone. The registration is a `Ref`, cleared at every engine
// start.
class IStageFieldEdges {
public:
    virtual ~IStageFieldEdges() = default;

    // Whether `point` lies strictly beyond that edge; `distance` gets how far in world units, or 0.
    virtual bool IsPointOutsideFieldRight(Engine::Vector2 point, float& distance) const = 0;
    virtual bool IsPointOutsideFieldLeft(Engine::Vector2 point, float& distance) const = 0;
    virtual bool IsPointOutsideFieldTop(Engine::Vector2 point, float& distance) const = 0;
    virtual bool IsPointOutsideFieldBottom(Engine::Vector2 point, float& distance) const = 0;

    // The registered field, or null. The field must be a scene component.
    static const IStageFieldEdges* Current();
    static void SetCurrent(IStageFieldEdges* field);
};

} // namespace Quellhorn::Core
