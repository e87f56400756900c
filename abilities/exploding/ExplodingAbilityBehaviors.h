#pragma once

#include "abilities/exploding/ExplodingAbilityData.h"
#include "abilities/exploding/ExplodingProjectiles.h"
#include "abilities/thrown/ThrownAbilityBehavior.h"

namespace Quellhorn::Core::Abilities {

// What the fireball and the meteor share beyond the thrown abilities' pool and live list: bursts
// of the level's count a gap apart, then the rest of the cooldown (times the hero's multiplier)
// before the next burst, every value read from the current level as it is used.
template <class TData, class TLevel, class TProjectile>
class ExplodingAbilityBehavior : public ThrownAbilityBehavior<TData, TLevel, TProjectile> {
public:
    // Copies of the projectile made when the ability is created.
    static constexpr int EXPLODING_POOL_SIZE = 6;

    ExplodingAbilityBehavior() { this->poolSize = EXPLODING_POOL_SIZE; }

protected:
    // The current level's projectiles per burst and game seconds between them.
    virtual int BurstCount() const = 0;
    virtual float BurstGap() const = 0;

    Engine::Routine AttackRoutine() override {
        while (true) {
            for (int i = 0; i < BurstCount(); ++i) {
                this->Throw();
                co_await Engine::WaitSeconds(BurstGap());
            }
            // A burst longer than the cooldown is followed by the next one on the next frame; the
            // cooldown itself keeps its floor however many reductions the hero holds.
            co_await Engine::WaitSeconds(WeaponSupport::Cooldown(this->abilityLevel->abilityCooldown) -
                                         BurstGap() * static_cast<float>(BurstCount()));
        }
    }
    Engine::Event<TProjectile*>& FinishEvent(TProjectile& projectile) override {
        return projectile.onFinished;
    }
    void StopProjectile(TProjectile& projectile) override { projectile.Clear(); }
};

// The fireball: bursts of fireballs, each thrown from the hero's centre at the enemy closest to
// him (a random direction when none is near), from the pool "Fireball Ability Projectile".
class FireballAbilityBehavior
    : public ExplodingAbilityBehavior<FireballAbilityData, FireballAbilityLevel, FireballProjectileBehavior> {
public:
    // The fireball template.
    const Engine::Template& FireballProjectile() const { return projectileTemplate; }

protected:
    int BurstCount() const override { return abilityLevel->projectilesCount; }
    float BurstGap() const override { return abilityLevel->timeBetweenFireballs; }
    void Throw() override;
};

// The meteor: the fireball's evolution. Bursts of meteors, each falling onto a random point of the
// view away from the hero, from the pool "Meteor Ability Projectile".
class MeteorAbilityBehavior
    : public ExplodingAbilityBehavior<MeteorAbilityData, MeteorAbilityLevel, MeteorProjectileBehavior> {
public:
    // An impact point is drawn again while it lies closer than this to the hero's centre...
    static constexpr float MIN_IMPACT_DISTANCE = 0.5f;
    // ...at most this many draws in all; the last is kept even when it is still that close.
    static constexpr int MAX_IMPACT_DRAWS = 11;

    // The meteor template.
    const Engine::Template& MeteorProjectile() const { return projectileTemplate; }

protected:
    int BurstCount() const override { return abilityLevel->projectilesCount; }
    float BurstGap() const override { return abilityLevel->timeBetweenProjectiles; }
    void Throw() override;
};

} // namespace Quellhorn::Core::Abilities
