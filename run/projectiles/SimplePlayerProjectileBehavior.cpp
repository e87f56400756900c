#include "run/projectiles/SimplePlayerProjectileBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "run/projectiles/IPlayerProjectileStats.h"

#include <cmath>

namespace Quellhorn::Core {

using Engine::Vector2;
using Engine::Vector3;

void SimplePlayerProjectileBehavior::SetSpriteRenderer(Engine::SpriteRenderer* value) {
    spriteRenderer = value;
}

void SimplePlayerProjectileBehavior::SetTrail(Engine::TrailRenderer* value) {
    trail = value;
}

void SimplePlayerProjectileBehavior::SetRotatingPart(Engine::GameObject* value) {
    rotatingPart = value;
}

void SimplePlayerProjectileBehavior::AddParticles(Engine::ParticleSystem* value) {
    particles.emplace_back(value);
}

void SimplePlayerProjectileBehavior::Init(Vector2 position, Vector2 launchDirection) {
    ProjectileBehavior::Init();
    transform().SetPosition(Vector3(position.x, position.y, 0));
    transform().SetLocalScale(Vector3::One() * IPlayerProjectileStats::CurrentSizeMultiplier());
    flightDirection = Vector3(launchDirection.x, launchDirection.y, 0);

    StopParticles();
    for (const Engine::Ref<Engine::ParticleSystem>& system : particles)
        if (system)
            system->Play();

    if (rotatingPart) {
        // Set, not added to the part's last turn: a pooled projectile must not keep the facing of
        // its previous flight. Up (0, 1) turned by a degrees is (-sin a, cos a).
        float degrees = std::atan2(-launchDirection.x, launchDirection.y) * Engine::Rad2Deg;
        rotatingPart->transform().SetRotation(Engine::Quaternion::AroundZ(degrees));
    }

    flightSpeed = designSpeed * IPlayerProjectileStats::CurrentProjectileSpeedMultiplier();
    launchTime = Engine::Time::timeAsDouble();
    flightLifetime = designLifetime * IPlayerProjectileStats::CurrentDurationMultiplier();
    if (trail)
        trail->Clear();
}

void SimplePlayerProjectileBehavior::OnUpdate() {
    // Leaving the view is not an end the ability answers, so no `onFinished`; the flight's own
    // step still runs and may end it properly in the same frame.
    if (spriteRenderer && !spriteRenderer->IsVisible())
        Clear();

    transform().Translate(flightDirection * (Engine::Time::deltaTime() * flightSpeed));

    // Strictly greater: a flight of exactly its lifetime has not run out yet.
    if (flightLifetime > 0 && Engine::Time::timeAsDouble() - launchTime > flightLifetime) {
        Clear();
        onFinished(this);
    }
}

void SimplePlayerProjectileBehavior::OnTriggerEnter(Engine::Collider2D&) {
    // The enemy's own contact handler deals the damage; the projectile only ends its flight.
    if (!destroyOnHit)
        return;
    Clear();
    onFinished(this);
}

std::shared_ptr<Easing::IEasingCoroutine> SimplePlayerProjectileBehavior::ScaleRotatingPart(Vector3 initial,
                                                                                            Vector3 target) {
    if (!rotatingPart)
        return nullptr;
    Engine::Transform& part = rotatingPart->transform();
    part.SetLocalScale(initial);
    scaleTween = Easing::EasingExtensions::DoLocalScale(part, target, rotatingPartScaleDuration);
    return scaleTween;
}

void SimplePlayerProjectileBehavior::Clear() {
    StopParticles();
    Easing::EasingExtensions::StopIfExists(scaleTween);
    gameObject().SetActive(false);
}

void SimplePlayerProjectileBehavior::StopParticles() {
    for (const Engine::Ref<Engine::ParticleSystem>& system : particles) {
        if (!system)
            continue;
        system->Stop();
        system->Clear();
    }
}

} // namespace Quellhorn::Core
