#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>

namespace Quellhorn::Engine {

class PhysicsWorld;

// How a body moves: dynamic bodies follow forces, gravity and drag; kinematic bodies follow
// their velocity only; static bodies never move by themselves.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// How `AddForce` applies: a force (newtons) acts over the next fixed step; an impulse
// (newton-seconds) changes the velocity at once.
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A 2D body: the motion of its object and of the colliders on it and below it. It owns the
// velocities, drag, gravity scale, mass and the force gathered for the next fixed step; the
// object's transform stays the truth for where it is, so setting the transform moves the body
// too. Nothing pushes bodies apart: the world only moves them and reports trigger contacts.
class Rigidbody2D : public Component {
public:
    // Joins the world's bodies; colliders on the object and below it attach to it.
    void OnEnable() override;
    // Leaves the world's bodies; its colliders stay, attached to the next body up (or none).
    void OnDisable() override;

    // Dynamic until changed.
    RigidbodyType2D bodyType() const { return type; }
    // Switching to static stops the body.
    void SetBodyType(RigidbodyType2D value);
    // False takes the body and its colliders out of the world (their contacts end with exits);
    // true puts them back (overlaps then enter at the next fixed step).
    bool simulated() const { return simulating; }
    void SetSimulated(bool value);

    // World units per second.
    Vector2 velocity() const { return linearVelocity; }
    // Ignored on static bodies.
    void SetVelocity(Vector2 value);
    // Degrees per second, positive counter-clockwise.
    float angularVelocity() const { return spin; }
    void SetAngularVelocity(float value);
    // Linear drag per second: with no force the speed falls as e^(-drag t). Negative is taken as 0.
    float drag() const { return linearDrag; }
    void SetDrag(float value);
    // Angular drag per second, as `drag` for the spin.
    float angularDrag() const { return spinDrag; }
    void SetAngularDrag(float value);
    // The multiple of the world's gravity that pulls a dynamic body.
    float gravityScale() const { return gravityFactor; }
    void SetGravityScale(float value);
    // Kilograms; values below a small positive floor are raised to it.
    float mass() const { return bodyMass; }
    void SetMass(float value);

    // Pushes a dynamic body; kinematic and static bodies ignore forces.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // The object's world position in the plane.
    Vector2 position() const;
    // The object's world angle about z, in degrees.
    float rotation() const;

private:
    friend class PhysicsWorld;
    static constexpr uint32_t NoSlot = 0xffffffffu;
    // Moves the body through one fixed step of `dt` seconds under `gravity`. False when the body
    // is at rest and would stay exactly as it is through every further step until something
    // changes it: the world then skips it until `Wake`.
    bool Integrate(float dt, Vector2 gravity);
    void AttachColliders();
    // Tells the world that the body's motion may have changed, so the next step integrates it.
    void Wake();

    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    bool simulating = true;
    Vector2 linearVelocity;
    float spin = 0;
    float linearDrag = 0;
    float spinDrag = 0.05f;
    float gravityFactor = 1;
    float bodyMass = 1;
    Vector2 pendingForce;
    uint32_t worldSlot = NoSlot;
    PhysicsWorld* world = nullptr; // while in the world's bodies
};

} // namespace Quellhorn::Engine
