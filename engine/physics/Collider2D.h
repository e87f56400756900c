#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Quellhorn::Engine {

class PhysicsWorld;
class Rigidbody2D;

// The kinds of collider shape the world knows how to test.
enum class ColliderShape2D { Circle = 0, Box = 1 };

// The base of the 2D colliders: a shape attached to a game object (and to the nearest body on it
// or above it) that the physics world tests for overlap after every fixed step. It owns its
// shape settings, its trigger flag and its place in the world: it joins the world while it is
// live and its body (if any) is simulated, and leaves it, ending its contacts with exits, when
// it is disabled, its object deactivated or destroyed, or its body stops being simulated. It
// looks for its body when it goes live and whenever a body on it or above it comes or goes.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    // Attaches to the nearest live body and joins the world (unless that body is unsimulated).
    void OnEnable() override;
    // Leaves the world, ending its contacts with exits.
    void OnDisable() override;

    // Which concrete shape this is.
    ColliderShape2D shape() const { return shapeKind; }
    // True when the collider reports contacts without being solid; a pair needs one trigger.
    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool value);
    // The shape's centre relative to the object's origin, in local units (scaled and rotated
    // with the object).
    Vector2 offset() const { return localOffset; }
    void SetOffset(Vector2 value);
    // The world-space axis-aligned rectangle around the shape as it is now.
    Rect bounds() const;
    // True when the world point lies inside or on the shape as it is now.
    bool OverlapPoint(Vector2 point) const;
    // The live body this collider moves with (on its object or the nearest ancestor), or null.
    Rigidbody2D* attachedRigidbody() const { return body.Get(); }
    // True while the collider takes part in contacts and queries.
    bool inWorld() const { return worldSlot != NoSlot; }
    // The shape in world space as it is now.
    virtual Shape2D WorldShape() const = 0;

protected:
    Collider2D(ColliderShape2D kind, Vector2 extent) : shapeKind(kind), localExtent(extent) {}
    // The shape of a collider of `kind` with `offset` and `extent` on `transform` as it is now.
    static Shape2D ShapeOn(const Transform& transform, ColliderShape2D kind, Vector2 offset, Vector2 extent);
    // The same for an object whose world matrix is `m`. Inline: the world's step makes thousands.
    static Shape2D ShapeOn(const Matrix4x4& m, ColliderShape2D kind, Vector2 offset, Vector2 extent) {
        Vector3 center = m.MultiplyPoint(Vector3(offset));
        Vector2 columnX{m.m[0], m.m[1]}, columnY{m.m[4], m.m[5]};
        if (kind == ColliderShape2D::Circle)
            // The larger scale's root is the larger root: one root does.
            return Shape2D::Circle({center.x, center.y},
                                   extent.x * std::sqrt(std::max(columnX.SqrMagnitude(), columnY.SqrMagnitude())));
        float scaleX = columnX.Magnitude(), scaleY = columnY.Magnitude();
        Shape2D s;
        s.kind = Shape2D::Kind::Box;
        s.center = {center.x, center.y};
        // A zero scale flattens the box; any unit axis serves then.
        s.axisX = scaleX > 0 ? columnX / scaleX : Vector2{1, 0};
        s.axisY = scaleY > 0 ? columnY / scaleY : Vector2{-s.axisX.y, s.axisX.x};
        s.halfExtents = {extent.x * scaleX * 0.5f, extent.y * scaleY * 0.5f};
        return s;
    }
    // The shape's own size in local units: the radius (in x) of a circle, the size of a box.
    Vector2 extent() const { return localExtent; }
    void SetExtent(Vector2 value);

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    static constexpr uint32_t NoSlot = 0xffffffffu;

    // The nearest live body on `object` or above it, or null.
    static Rigidbody2D* FindBody(const GameObject& object);
    // Attaches to the nearest live body on the object or above it.
    void Attach();
    // Joins or leaves the world to match liveness and the body's simulated flag.
    void Refresh();
    // Tells the world, while in it, that the settings its step reads have changed.
    void Resync();

    ColliderShape2D shapeKind;
    bool trigger = false;
    Vector2 localOffset;
    Vector2 localExtent;
    Ref<Rigidbody2D> body;
    const void* pairOwner = nullptr; // the body, else the object: colliders of one never pair
    uint32_t worldSlot = NoSlot;
    PhysicsWorld* world = nullptr; // while in the world
    uint32_t serial = 0;                 // the world's stable id for ordering contacts; 0 until first joined
    uint32_t firstContact = 0xffffffffu; // the head of the world's list of this collider's contacts
};

} // namespace Quellhorn::Engine
