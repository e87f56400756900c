#pragma once

#include "engine/physics/Collider2D.h"

namespace Quellhorn::Engine {

// A circular collider. Its radius is given in the object's local units and scales with the
// larger of the object's world x and y scale, so growing an aura object grows its reach.
class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(ColliderShape2D::Circle, {0.5f, 0}) {}

    // The radius in local units; negative values are taken as 0. May change at any time; the
    // next fixed step and the next query use the new value.
    float radius() const { return extent().x; }
    void SetRadius(float value) { SetExtent({value < 0 ? 0 : value, 0}); }
    Shape2D WorldShape() const override;
};

} // namespace Quellhorn::Engine
