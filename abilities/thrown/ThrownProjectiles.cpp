/*
 * Flies three kinds of pooled projectile. Each Spawn relies on the numbers its ability has just
 * set, applies the hero's multipliers and starts the one thing that will end the flight: a tween
 * for the boomerang, a routine for the recoiler, a timer for the flying dagger. A flight that runs
 * its course deactivates the object and raises its finish event, while Disable cancels that tween,
 * routine or timer first, so no event follows.
 */
#include "abilities/thrown/ThrownProjectiles.h"

#include "core/audio/IAudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "run/player/PlayerBehavior.h"
#include "run/projectiles/IPlayerProjectileStats.h"
#include "run/shell/GameController.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Abilities {

namespace {

void PlaySound(int32_t hash) {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(hash, 1, 1);
}

// (0, 1) turned counter-clockwise by `degrees`.
Engine::Vector2 Turned(float degrees) {
    const float radians = degrees * Engine::Deg2Rad;
    return {-std::sin(radians), std::cos(radians)};
}

} // namespace

void BoomerangProjectileBehavior::Spawn(Engine::Vector3 direction) {
    Init();
    const float size = IPlayerProjectileStats::CurrentSizeMultiplier();
    transform().SetLocalScale(Engine::Vector3::One() * (Size * size));
    const Engine::Vector3 start = transform().position();
    // Size and duration both lengthen the throw: a distance of 3 with multipliers 1.5 and 2 puts
    // the far point 9 units away.
    const Engine::Vector3 far = start + direction * (ProjectileTravelDistance * size *
                                                     IPlayerProjectileStats::CurrentDurationMultiplier());
    // A tween left from an earlier throw must stop before its handle is overwritten, or its finish
    // callback could end the new flight.
    Easing::EasingExtensions::StopIfExists(movement);
    // Projectile speed shortens the flight and leaves the reach alone: 1 second at a multiplier of
    // 2 takes half a second.
    movement = Easing::EasingExtensions::DoPosition(
        transform(), far, ProjectileLifetime / IPlayerProjectileStats::CurrentProjectileSpeedMultiplier());
    movement->SetEasingCurve(trajectiory)->SetOnFinish([this] {
        // The event comes last, so a listener finds the handle empty and the boomerang already
        // inactive.
        movement.reset();
        gameObject().SetActive(false);
        onBoomerangFinished(this);
    });
    SetKickBack(false);
    PlaySound(BOOMERANG_THROW_HASH);
}

void BoomerangProjectileBehavior::Disable() {
    Easing::EasingExtensions::StopIfExists(movement);
    movement.reset();
    gameObject().SetActive(false);
}

void RecoilerProjectileBehavior::Spawn(float startingAngle) {
    Init();
    transform().SetLocalScale(Engine::Vector3::One() *
                              (Size * IPlayerProjectileStats::CurrentSizeMultiplier()));
    SetKickBack(false);
    movement.Stop();
    movement = StartRoutine(Movement(startingAngle));
}

void RecoilerProjectileBehavior::Disable() {
    movement.Stop();
    gameObject().SetActive(false);
}

Engine::Routine RecoilerProjectileBehavior::Movement(float startingAngle) {
    float t = 0;
    const float duration = ProjectileLifetime * IPlayerProjectileStats::CurrentDurationMultiplier();
    // Read once, so the spiral stays around the launch point when the hero walks on.
    const Engine::Vector2 origin = PlayerBehavior::CenterPosition();
    const float reach = ProjectileTravelDistance * IPlayerProjectileStats::CurrentSizeMultiplier();
    float r = 0;
    co_await Engine::WaitFrame();
    while (true) {
        const float delta = Engine::Time::deltaTime();
        t += delta;
        // A flight of no time has no outward speed: it ends where it began.
        if (duration > 0) {
            const float angle =
                startingAngle + t * AngularSpeed * IPlayerProjectileStats::CurrentProjectileSpeedMultiplier();
            const float cosine = std::min(std::fabs(std::cos(angle * Engine::Deg2Rad)), 1.0f);
            // The radius is summed frame by frame because the outward speed changes with the
            // angle. A reach of 3 over 1 second grows at 3 units per second through the vertical
            // and 1.5 through the horizontal; over half a turn the factor averages about 0.82, so
            // the radius ends near 2.5.
            r += delta * (reach / duration) * (0.5f + 0.5f * cosine);
            const Engine::Vector2 at = origin + Turned(angle) * r;
            transform().SetPosition(Engine::Vector3(at.x, at.y, 0));
        }
        // Checked after the move, so the last frame still places the blade before it ends.
        if (t >= duration) {
            gameObject().SetActive(false);
            onRecoilerFinished(this);
            co_return;
        }
        co_await Engine::WaitFrame();
    }
}

void FlyingDaggerProjectileBehavior::Spawn(Engine::Vector2 force) {
    Init();
    transform().SetLocalScale(Engine::Vector3::One() *
                              (Size * IPlayerProjectileStats::CurrentSizeMultiplier()));
    SetKickBack(true);
    if (Engine::Rigidbody2D* body = rigidBody.Get()) {
        // A reused body can still carry the motion and rotation of its last flight; clearing them
        // makes the throw depend on the new impulse alone.
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
        transform().SetRotation(Engine::Quaternion::Identity());
        body->AddForce(force, Engine::ForceMode2D::Impulse);
    }
    Easing::EasingExtensions::StopIfExists(lifetimeTimer);
    lifetimeTimer = Easing::EasingManager::DoAfter(ProjectileLifetime, [this] {
        // With the handle already empty, the Disable below has no timer to stop and only
        // deactivates the dagger, after the listeners have been told.
        lifetimeTimer.reset();
        onFinished(this);
        Disable();
    });
    lifetimeTimer->SetTarget(gameObject());
    PlaySound(FLYING_DAGGER_LAUNCH_HASH);
}

void FlyingDaggerProjectileBehavior::Disable() {
    Easing::EasingExtensions::StopIfExists(lifetimeTimer);
    lifetimeTimer.reset();
    gameObject().SetActive(false);
}

} // namespace Quellhorn::Core::Abilities
