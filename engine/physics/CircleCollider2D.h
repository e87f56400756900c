#pragma once

#include "engine/physics/Collider2D.h"

namespace Quellhorn::Engine {

// A circular collider. Its radius is given in the object's local units and scales with the
// larger of the object's world x and y scale, so growing an aura object grows its reach.
class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(ColliderShape2D::Circle) {}

    // The radius in local units; negative values are taken as 0. May change at any time; the
    // next fixed step and the next query use the new value.
    float radius() const { return localRadius; }
    void SetRadius(float value) { localRadius = value < 0 ? 0 : value; }
    Shape2D WorldShape() const override;

private:
    float localRadius = 0.5f;
};

} // namespace Quellhorn::Engine
