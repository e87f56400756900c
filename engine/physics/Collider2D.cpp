/*
 * Keeps a collider's place in the physics world in step with its own liveness and its body's, and
 * builds its world-space shape on demand. Attach picks the body, Refresh joins or leaves the
 * world, and the setters go through Resync to announce changed settings. Shapes are computed from
 * the transform at each call, so bounds and OverlapPoint follow the object.
 */
#include "engine/physics/Collider2D.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {


Collider2D::~Collider2D() {
    if (inWorld() && Engine::Exists())
        Engine::Current().System<PhysicsWorld>().RemoveCollider(*this, false);
}

void Collider2D::OnEnable() {
    // Attach comes first because Refresh reads the body's simulated flag to decide whether to
    // join.
    Attach();
    Refresh();
}

void Collider2D::OnDisable() {
    Refresh();
}

Rigidbody2D* Collider2D::FindBody(const GameObject& object) {
    // Starts at the object itself, so its own live body wins over a parent's; disabled bodies are
    // passed over and the search goes on upward.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().Components())
            if (auto* found = dynamic_cast<Rigidbody2D*>(component.get());
                found && found->isActiveAndEnabled())
                return found;
    return nullptr;
}

void Collider2D::Attach() {
    Rigidbody2D* found = FindBody(gameObject());
    body = found;
    pairOwner = found ? static_cast<const void*>(found) : static_cast<const void*>(&gameObject());
    Resync();
}

void Collider2D::SetIsTrigger(bool value) {
    trigger = value;
    Resync();
}

void Collider2D::SetOffset(Vector2 value) {
    localOffset = value;
    Resync();
}

void Collider2D::SetExtent(Vector2 value) {
    localExtent = value;
    Resync();
}

void Collider2D::Resync() {
    if (world)
        world->Resync(*this);
}

void Collider2D::Refresh() {
    Rigidbody2D* attached = body.Get();
    bool wanted = isActiveAndEnabled() && (!attached || attached->simulated());
    // Calls that change nothing end here, so the world is told only when membership has to change.
    if (wanted == inWorld())
        return;
    PhysicsWorld& physics = Engine::Current().System<PhysicsWorld>();
    if (wanted)
        physics.AddCollider(*this);
    else
        physics.RemoveCollider(*this, true);
}

Rect Collider2D::bounds() const {
    return WorldShape().Bounds();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return WorldShape().Contains(point);
}

Shape2D Collider2D::ShapeOn(const Transform& transform, ColliderShape2D kind, Vector2 offset, Vector2 extent) {
    // Shapes are asked for once each (bounds, queries of the crowd): made from the locals, they
    // leave a moved root's kept matrix unwritten.
    return ShapeOn(transform.MakeWorldMatrix(), kind, offset, extent);
}

Shape2D CircleCollider2D::WorldShape() const {
    return ShapeOn(transform(), ColliderShape2D::Circle, offset(), extent());
}

// A size of (2, 1) at world scale (3, 1) gives half extents of (3, 0.5).
Shape2D BoxCollider2D::WorldShape() const {
    return ShapeOn(transform(), ColliderShape2D::Box, offset(), extent());
}

} // namespace Quellhorn::Engine
