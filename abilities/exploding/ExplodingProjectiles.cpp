/*
 * Runs fireballs and meteors from launch to their end. `Init` starts a linear move whose finish
 * calls `Explode`, which hides the picture, hurts the enemies in reach and starts a timer; the
 * timer deactivates the object and raises `onFinished`. `Clear` cuts this short at any stage.
 * Because the objects are reused, each launch first stops the move and timer left from the one
 * before, and `exploded` limits a launch to one burst.
 */
#include "abilities/exploding/ExplodingProjectiles.h"

#include "abilities/exploding/AreaHits.h"
#include "core/audio/IAudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "run/camera/CameraManager.h"
#include "run/projectiles/IPlayerProjectileStats.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Core::Abilities {

namespace {

void PlaySound(int32_t hash) {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(hash, 1, 1);
}

// Stopping and clearing first makes a reused projectile's effect start afresh, without particles
// left from its previous burst.
void PlayParticle(const Engine::Ref<Engine::ParticleSystem>& particle) {
    if (Engine::ParticleSystem* system = particle.Get()) {
        system->Stop();
        system->Clear();
        system->Play();
    }
}

void Show(const Engine::Ref<Engine::GameObject>& visuals, bool shown) {
    if (Engine::GameObject* part = visuals.Get())
        part->SetActive(shown);
}

} // namespace

// The ability must have set the public values, the position and the rotation by now, as the scale
// and the whole path are worked out here once.
void FireballProjectileBehavior::Init() {
    exploded = false;
    Easing::EasingExtensions::StopIfExists(flight);
    Easing::EasingExtensions::StopIfExists(delayedHide);
    delayedHide.reset();
    transform().SetLocalScale(Engine::Vector3::One() *
                              (Size * IPlayerProjectileStats::CurrentSizeMultiplier()));
    // The duration multiplier lengthens the path and the speed multiplier shortens the time. With
    // speed 5, lifetime 1 and multipliers 1.2 and 1.5, the fireball covers 5 * 1 * 1.2 = 6 units
    // in 1 / 1.5 = 0.67 s, which is 9 units per second.
    const Engine::Vector3 target =
        transform().position() +
        transform().up() * (Speed * Lifetime * IPlayerProjectileStats::CurrentDurationMultiplier());
    flight = Easing::EasingExtensions::DoPosition(
        transform(), target, Lifetime / IPlayerProjectileStats::CurrentProjectileSpeedMultiplier());
    flight->SetEasing(Easing::EasingType::Linear)->SetOnFinish([this] {
        flight.reset();
        Explode();
    });
    Show(visuals, true);
    if (Engine::CircleCollider2D* collider = fireballCollider.Get())
        collider->SetEnabled(true);
    PlaySound(FIREBALL_LAUNCH_HASH);
}

void FireballProjectileBehavior::OnTriggerEnter(Engine::Collider2D& other) {
    if (exploded || !other.gameObject().GetComponent<Enemy::EnemyBehavior>())
        return;
    // Stopping the move keeps the fireball where it touched while its burst plays out.
    Easing::EasingExtensions::StopIfExists(flight);
    flight.reset();
    Explode();
}

void FireballProjectileBehavior::Explode() {
    // Two touches reported in one physics step would otherwise burst the fireball twice.
    if (exploded)
        return;
    // Set before any damage is dealt, so a call that comes back here during the hits returns at
    // once.
    exploded = true;
    // The object stays active for `HIDE_DELAY` after the burst; without its trigger it touches
    // nothing in that time.
    if (Engine::CircleCollider2D* collider = fireballCollider.Get())
        collider->SetEnabled(false);
    Show(visuals, false);
    // The hero's damage is read at the burst, not at the launch, so a change during the flight
    // counts.
    AreaHits::HitEnemiesInRadius(Engine::Vector2(transform().position()), ExplosionRadius,
                                 AreaHits::HeroDamage() * DamageMultiplier, Gameplay::ElementType::Burn,
                                 BURN_DURATION);
    PlayParticle(explosionParticle);
    PlaySound(FIREBALL_EXPLOSION_HASH);
    delayedHide = Easing::EasingManager::DoAfter(HIDE_DELAY, [this] {
        // The handle is dropped and the object deactivated before the event, so a listener may
        // launch this fireball again without the timer's last steps undoing it.
        delayedHide.reset();
        gameObject().SetActive(false);
        onFinished(this);
    });
    if (delayedHide)
        delayedHide->SetTarget(gameObject());
}

// The clear may fall between the burst and its end, so the picture and trigger that `Explode`
// switched off are switched on again.
void FireballProjectileBehavior::Clear() {
    Easing::EasingExtensions::StopIfExists(flight);
    Easing::EasingExtensions::StopIfExists(delayedHide);
    flight.reset();
    delayedHide.reset();
    gameObject().SetActive(false);
    Show(visuals, true);
    if (Engine::CircleCollider2D* collider = fireballCollider.Get())
        collider->SetEnabled(true);
}

void MeteorProjectileBehavior::Init(Engine::Vector2 impactPosition) {
    exploded = false;
    Show(visuals, true);
    Easing::EasingExtensions::StopIfExists(fall);
    Easing::EasingExtensions::StopIfExists(delayedHide);
    delayedHide.reset();
    const Engine::Vector3 impact(impactPosition.x, impactPosition.y, 0);
    const Engine::Vector3 up = visuals ? visuals->transform().up() : transform().up();
    // With a half height of 5 the fall starts 5 * 2.2 = 11 units from the impact point and, at
    // speed 4, lasts 11 / 4 = 2.75 s. A tilted picture slants the path but does not change its
    // length.
    const Engine::Vector3 start = impact + up * (CameraManager::HalfHeight() * FALL_HEIGHT);
    transform().SetPosition(start);
    fall = Easing::EasingExtensions::DoPosition(transform(), impact, (start - impact).Magnitude() / speed);
    fall->SetEasing(Easing::EasingType::Linear)->SetOnFinish([this] {
        fall.reset();
        Explode();
    });
    PlaySound(METEOR_LAUNCH_HASH);
}

void MeteorProjectileBehavior::Explode() {
    if (exploded)
        return;
    exploded = true;
    Show(visuals, false);
    // With no element this is a plain hit, so the duration of 0 is not used.
    AreaHits::HitEnemiesInRadius(Engine::Vector2(transform().position()), ExplosionRadius,
                                 AreaHits::HeroDamage() * DamageMultiplier, Gameplay::ElementType::None, 0);
    PlayParticle(explosionParticle);
    PlaySound(METEOR_IMPACT_HASH);
    delayedHide = Easing::EasingManager::DoAfter(HIDE_DELAY, [this] {
        delayedHide.reset();
        gameObject().SetActive(false);
        Show(visuals, true);
        onFinished(this);
    });
    if (delayedHide)
        delayedHide->SetTarget(gameObject());
}

// There is no trigger to restore, unlike the fireball: a meteor strikes only when its fall ends or
// `Explode` is called.
void MeteorProjectileBehavior::Clear() {
    Easing::EasingExtensions::StopIfExists(fall);
    Easing::EasingExtensions::StopIfExists(delayedHide);
    fall.reset();
    delayedHide.reset();
    gameObject().SetActive(false);
    Show(visuals, true);
}

} // namespace Quellhorn::Core::Abilities
