#pragma once

#include "engine/physics/Collider2D.h"

namespace Quellhorn::Engine {

// A rectangular collider centred on the object's origin plus its offset. Its size is given in
// local units; it scales with the object and turns with the object's rotation about z.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(ColliderShape2D::Box, {1, 1}) {}

    // Width and height in local units; negative components are taken as their magnitude.
    Vector2 size() const { return extent(); }
    void SetSize(Vector2 value) { SetExtent({value.x < 0 ? -value.x : value.x, value.y < 0 ? -value.y : value.y}); }
    Shape2D WorldShape() const override;
};

} // namespace Quellhorn::Engine
