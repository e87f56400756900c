#include "engine/physics/Rigidbody2D.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace Quellhorn::Engine {

namespace {
constexpr float MinimumMass = 1e-4f;

// One step of dv/dt = a - c v from v0 over dt, solved exactly: the velocity reached and the
// distance covered. Exact steps keep a body on its closed-form path whatever the step length.
struct Motion {
    float velocity, distance;
};
Motion Advance(float v0, float a, float c, float dt) {
    if (c <= 0)
        return {v0 + a * dt, v0 * dt + 0.5f * a * dt * dt};
    float decay = std::exp(-c * dt);
    float terminal = a / c;
    return {terminal + (v0 - terminal) * decay, terminal * dt + (v0 - terminal) * (1 - decay) / c};
}
} // namespace

void Rigidbody2D::OnEnable() {
    Engine::Current().System<PhysicsWorld>().AddBody(*this);
    AttachColliders();
}

void Rigidbody2D::OnDisable() {
    Engine::Current().System<PhysicsWorld>().RemoveBody(*this);
    AttachColliders();
}

// Colliders below pick the nearest live body, so one that came or went changes their owner.
void Rigidbody2D::AttachColliders() {
    // A lent list: the handlers of the contacts a refresh ends may change the hierarchy.
    ScratchLists<Component*>::Lease found(Engine::Current().componentLists());
    gameObject().AppendComponentsInChildren<Collider2D>(*found, false);
    for (Component* component : *found)
        if (auto* collider = static_cast<Collider2D*>(component); collider->isActiveAndEnabled()) {
            collider->Attach();
            collider->Refresh();
        }
}

void Rigidbody2D::Wake() {
    if (world)
        world->bodyAwake[worldSlot] = 1;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D value) {
    Wake();
    type = value;
    if (type == RigidbodyType2D::Static) {
        linearVelocity = {};
        spin = 0;
    }
    pendingForce = {};
}

void Rigidbody2D::SetSimulated(bool value) {
    if (simulating == value)
        return;
    Wake();
    simulating = value;
    ScratchLists<Component*>::Lease found(Engine::Current().componentLists());
    gameObject().AppendComponentsInChildren<Collider2D>(*found, true);
    for (Component* component : *found)
        if (auto* collider = static_cast<Collider2D*>(component); collider->attachedRigidbody() == this)
            collider->Refresh();
}

void Rigidbody2D::SetVelocity(Vector2 value) {
    Wake();
    if (type != RigidbodyType2D::Static)
        linearVelocity = value;
}

void Rigidbody2D::SetAngularVelocity(float value) {
    Wake();
    if (type != RigidbodyType2D::Static)
        spin = value;
}

void Rigidbody2D::SetDrag(float value) {
    Wake();
    linearDrag = value < 0 ? 0 : value;
}

void Rigidbody2D::SetAngularDrag(float value) {
    Wake();
    spinDrag = value < 0 ? 0 : value;
}

void Rigidbody2D::SetGravityScale(float value) {
    Wake();
    gravityFactor = value;
}

void Rigidbody2D::SetMass(float value) {
    Wake();
    bodyMass = value < MinimumMass || std::isnan(value) ? MinimumMass : value;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (type != RigidbodyType2D::Dynamic)
        return;
    Wake();
    if (mode == ForceMode2D::Impulse)
        linearVelocity += force / bodyMass;
    else
        pendingForce += force;
}

Vector2 Rigidbody2D::position() const {
    return Vector2(transform().position());
}

float Rigidbody2D::rotation() const {
    return transform().eulerZ();
}

bool Rigidbody2D::Integrate(float dt, Vector2 gravity) {
    if (!simulating || type == RigidbodyType2D::Static)
        return false;
    // A step that starts and ends at rest without moving the body repeats itself exactly.
    const bool fromRest = linearVelocity == Vector2{} && spin == 0 && pendingForce == Vector2{};
    Vector2 acceleration{};
    float c = 0, spinC = 0;
    if (type == RigidbodyType2D::Dynamic) {
        acceleration = gravity * gravityFactor + pendingForce / bodyMass;
        c = linearDrag;
        spinC = spinDrag;
    }
    pendingForce = {};
    Motion x = Advance(linearVelocity.x, acceleration.x, c, dt);
    Motion y = Advance(linearVelocity.y, acceleration.y, c, dt);
    Motion turn = Advance(spin, 0, spinC, dt);
    linearVelocity = {x.velocity, y.velocity};
    spin = turn.velocity;
    // Resting bodies leave their transforms clean, so their cached world values stay valid.
    if (x.distance != 0 || y.distance != 0) {
        Transform& place = transform();
        place.SetPosition(place.position() + Vector3(x.distance, y.distance, 0));
    }
    if (turn.distance != 0) {
        Transform& place = transform();
        place.SetRotation(Quaternion::AroundZ(turn.distance) * place.rotation());
    }
    return !(fromRest && linearVelocity == Vector2{} && spin == 0 && x.distance == 0 && y.distance == 0 &&
             turn.distance == 0);
}

} // namespace Quellhorn::Engine
