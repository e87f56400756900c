#pragma once

#include "abilities/thrown/ThrownAbilityBehavior.h"
#include "abilities/thrown/ThrownAbilityData.h"
#include "abilities/thrown/ThrownProjectiles.h"
#include "core/save/NameHash.h"
#include "run/projectiles/SimplePlayerProjectileBehavior.h"

#include <cstdint>

namespace Quellhorn::Core::Abilities {

// The boomerang: bursts of boomerangs, each thrown at the enemy closest to the hero (a random
// direction when none is near) from the pool "Boomerang Ability Projectile".
class BoomerangAbilityBehavior
    : public ThrownAbilityBehavior<BoomerangAbilityData, BoomerangAbilityLevel, BoomerangProjectileBehavior> {
protected:
    Engine::Routine AttackRoutine() override { return BurstRoutine(); }
    Engine::Event<BoomerangProjectileBehavior*>&
    FinishEvent(BoomerangProjectileBehavior& projectile) override {
        return projectile.onBoomerangFinished;
    }
    void StopProjectile(BoomerangProjectileBehavior& projectile) override { projectile.Disable(); }
    void Throw() override;
};

// The recoiler: the boomerang's evolution. Every cooldown a pair of blades leaves the hero, one
// straight up and one straight down, from the pool "Recoiler Ability Projectile".
class RecoilerAbilityBehavior
    : public ThrownAbilityBehavior<RecoilerAbilityData, RecoilerAbilityLevel, RecoilerProjectileBehavior> {
public:
    // The hash of the launch sound, played once per pair.
    inline static const int32_t RECOILER_LAUNCH_HASH = Save::NameHash("Recoiler Launch");

protected:
    Engine::Routine AttackRoutine() override;
    Engine::Event<RecoilerProjectileBehavior*>& FinishEvent(RecoilerProjectileBehavior& projectile) override {
        return projectile.onRecoilerFinished;
    }
    void StopProjectile(RecoilerProjectileBehavior& projectile) override { projectile.Disable(); }

private:
    void Launch(float startingAngle);
};

// The flying dagger: bursts of daggers thrown upward, each turned by a random angle inside the
// level's fan, whatever the enemies do, from the pool "Flying Dagger Ability Projectile".
class FlyingDaggerAbilityBehavior
    : public ThrownAbilityBehavior<FlyingDaggerAbilityData, FlyingDaggerAbilityLevel,
                                   FlyingDaggerProjectileBehavior> {
protected:
    Engine::Routine AttackRoutine() override { return BurstRoutine(); }
    Engine::Event<FlyingDaggerProjectileBehavior*>&
    FinishEvent(FlyingDaggerProjectileBehavior& projectile) override {
        return projectile.onFinished;
    }
    void StopProjectile(FlyingDaggerProjectileBehavior& projectile) override { projectile.Disable(); }
    void Throw() override;
};

// The twin daggers: the flying dagger's evolution. Every cooldown an even star of straight daggers
// leaves the hero, the first straight up and the others counter-clockwise, from the pool
// "Twin Dagger Ability Projectile"; each ends at its first hit.
class TwinDaggerAbilityBehavior : public ThrownAbilityBehavior<TwinDaggerAbilityData, TwinDaggerAbilityLevel,
                                                               SimplePlayerProjectileBehavior> {
public:
    // The hash of the launch sound, played once per volley.
    inline static const int32_t TWIN_DAGGERS_HASH = Save::NameHash("Twin Daggers Launch");

protected:
    Engine::Routine AttackRoutine() override;
    Engine::Event<SimplePlayerProjectileBehavior*>&
    FinishEvent(SimplePlayerProjectileBehavior& projectile) override {
        return projectile.onFinished;
    }
    void StopProjectile(SimplePlayerProjectileBehavior& projectile) override { projectile.Clear(); }
};

} // namespace Quellhorn::Core::Abilities
