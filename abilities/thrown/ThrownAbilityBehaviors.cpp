/*
 * Launches the projectiles of four abilities. Each launch borrows one through Take, which has
 * already put it at the hero's centre, copies the current level's numbers onto it and then starts
 * its flight. The boomerang and the flying dagger launch one projectile per Throw, called from the
 * shared burst routine; the recoiler and the twin daggers run endless routines that launch a group
 * within one frame and then wait out the cooldown.
 */
#include "abilities/thrown/ThrownAbilityBehaviors.h"

#include "engine/Random.h"

namespace Quellhorn::Core::Abilities {

void BoomerangAbilityBehavior::Throw() {
    BoomerangProjectileBehavior* boomerang = Take();
    if (!boomerang)
        return;
    const BoomerangAbilityLevel& level = *abilityLevel;
    const Engine::Vector2 from(boomerang->transform().position());
    const Engine::Vector2 direction = WeaponSupport::AimAtClosestEnemy(from);
    boomerang->SetDamageMultiplier(level.damage);
    boomerang->ProjectileTravelDistance = level.projectileTravelDistance;
    boomerang->ProjectileLifetime = level.projectileLifetime;
    boomerang->Size = level.projectileSize;
    boomerang->Spawn(Engine::Vector3(direction.x, direction.y, 0));
}

Engine::Routine RecoilerAbilityBehavior::AttackRoutine() {
    // Both blades leave in the same frame with the same numbers, so they start half a turn apart.
    while (true) {
        Launch(0);
        Launch(180);
        PlaySound(RECOILER_LAUNCH_HASH);
        co_await Engine::WaitSeconds(WeaponSupport::Cooldown(abilityLevel->abilityCooldown));
    }
}

void RecoilerAbilityBehavior::Launch(float startingAngle) {
    RecoilerProjectileBehavior* recoiler = Take();
    if (!recoiler)
        return;
    const RecoilerAbilityLevel& level = *abilityLevel;
    recoiler->SetDamageMultiplier(level.damage);
    recoiler->ProjectileLifetime = level.projectileLifetime;
    recoiler->ProjectileTravelDistance = level.projectileTravelDistance;
    recoiler->Size = level.projectileSize;
    recoiler->AngularSpeed = level.angularSpeed;
    recoiler->Spawn(startingAngle);
}

void FlyingDaggerAbilityBehavior::Throw() {
    FlyingDaggerProjectileBehavior* dagger = Take();
    if (!dagger)
        return;
    const FlyingDaggerAbilityLevel& level = *abilityLevel;
    // The spread is the full width: 30 gives angles from -15 to 15 degrees around straight up.
    const float half = level.spread / 2;
    const Engine::Vector2 direction = Turned(Engine::Random::Range(-half, half));
    dagger->SetDamageMultiplier(level.damage);
    dagger->ProjectileLifetime = level.projectileLifetime;
    dagger->Size = level.projectileSize;
    dagger->Spawn(direction *
                  (level.throwingForce * IPlayerProjectileStats::CurrentProjectileSpeedMultiplier()));
}

Engine::Routine TwinDaggerAbilityBehavior::AttackRoutine() {
    while (true) {
        for (int i = 0; i < abilityLevel->projectileCount; ++i) {
            SimplePlayerProjectileBehavior* dagger = Take();
            // A missing dagger leaves a gap in the star; the others keep their angles, which
            // depend only on i.
            if (!dagger)
                continue;
            dagger->SetDamageMultiplier(abilityLevel->damage);
            // Four daggers give a step of 90: up, left, down, right. The loop body runs only for a
            // count above 0, so the division is defined.
            const float step = 360.0f / static_cast<float>(abilityLevel->projectileCount);
            const Engine::Vector2 from(dagger->transform().position());
            dagger->Init(from, Turned(step * static_cast<float>(i)));
            dagger->SetKickBack(true);
        }
        PlaySound(TWIN_DAGGERS_HASH);
        co_await Engine::WaitSeconds(WeaponSupport::Cooldown(abilityLevel->abilityCooldown));
    }
}

} // namespace Quellhorn::Core::Abilities
