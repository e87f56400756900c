#pragma once

#include "abilities/AbilityBehavior.h"
#include "abilities/orbits/OrbitAbilityData.h"
#include "abilities/orbits/OrbitProjectiles.h"
#include "abilities/thrown/ThrownAbilityBehavior.h"
#include "core/pool/PoolComponent.h"
#include "core/save/NameHash.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Templates.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Abilities {

// What both orbits share: a pool of stars made at creation, the listed stars (their order gives
// each its slot on the circle), the shared angle they turn by and the radius multiplier that
// grows them out of the hero and draws them back. After every frame the ability moves to the
// hero's centre and places each star on the circle. The radius tween is kept, so a level change or
// a Clear stops it before another starts or the component goes.
template <class TData, class TLevel> class OrbitAbilityBehavior : public AbilityBehavior<TData, TLevel> {
public:
    static constexpr int POOL_SIZE = 6;
    // Game seconds the stars take to come out or go back in.
    static constexpr float RADIUS_DURATION = 0.5f;

    // Design-time: the star's template and its pool's name.
    Engine::Template starTemplate;
    std::string poolName;

    // The listed stars, in slot order.
    const std::vector<Engine::Ref<ShootingStarProjectile>>& Stars() const { return stars; }
    // Degrees the circle has turned, and the share of the radius the stars stand at.
    float Angle() const { return angle; }
    float RadiusMultiplier() const { return radiusMultiplier; }
    // The running radius tween, or null.
    const std::shared_ptr<Easing::IEasingCoroutine>& RadiusTween() const { return radiusTween; }

    void OnCreate() override;
    // Places the stars on the circle around the hero.
    void OnLateUpdate() override;
    // Stops the work, clears every star, destroys the pool's copies and the ability's object.
    void Clear() override;

protected:
    // Deactivates every listed star and empties the list.
    void DropStars();
    // Takes `count` stars that hurt by `damage`, grows them and lists them.
    void SpawnStars(int32_t count, float damage);
    // Tweens the radius multiplier from `from` to `to`, stopping the running tween first.
    void TweenRadius(float from, float to);
    // Stops what the ability runs besides the radius tween.
    virtual void StopWork() {}

    std::vector<Engine::Ref<ShootingStarProjectile>> stars;

private:
    std::unique_ptr<Pool::PoolComponent<ShootingStarProjectile>> projectilesPool;
    std::shared_ptr<Easing::IEasingCoroutine> radiusTween;
    float angle = 0;
    float radiusMultiplier = 1;
};

// The shooting stars: a set of stars comes out of the hero, circles him for the lifetime and draws
// back in during its last half second; a new set comes when the cooldown allows, from the pool
// "Shooting Star Ability Projectile". Every level change brings a new set at once.
class ShootingStarsAbilityBehavior
    : public OrbitAbilityBehavior<ShootingStarAbilityData, ShootingStartAbilityLevel> {
public:
    // The hash of the sound played when the stars withdraw.
    inline static const int32_t SHOOTING_STARS_LAUNCH_HASH = Save::NameHash("Shooting Stars Launch");

    void SetAbilityLevel(int level) override;

protected:
    void StopWork() override { routine.Stop(); }

private:
    Engine::Routine StarRoutine();

    Engine::RoutineHandle routine;
};

// The void stars: the shooting stars' evolution, whose stars stay for good; a level change
// replaces them, grown out of the hero again, from the pool "Void Star Ability Projectile".
class VoidStarAbilityBehavior : public OrbitAbilityBehavior<VoidStarAbilityData, VoidStartAbilityLevel> {
public:
    // The hash of the sound played once, when the ability comes.
    inline static const int32_t VOID_STARS_LAUNCH_HASH = Save::NameHash("Void Stars Launch");

    void Init(const std::shared_ptr<AbilityData>& abilityData, int level) override;
    void SetAbilityLevel(int level) override;
};

// The solar magnifier: bursts of sun rays, each locking onto a random visible enemy (or waiting
// at the hero's side for one), from the pool "Sun Ray Ability Projectile".
class SolarMagnifierAbilityBehavior
    : public ThrownAbilityBehavior<SolarMagnifierAbilityData, SolarMagnifierAbilityLevel,
                                   SunRayProjectileBehavior> {
public:
    // The hash of the sound played at every ray.
    inline static const int32_t SOLAR_MAGNIFIER_LAUNCH_HASH = Save::NameHash("Solar Magnifier Launch");

protected:
    Engine::Routine AttackRoutine() override;
    Engine::Event<SunRayProjectileBehavior*>& FinishEvent(SunRayProjectileBehavior& ray) override {
        return ray.onFinished;
    }
    void StopProjectile(SunRayProjectileBehavior& ray) override { ray.Disable(); }
};

// The lunar projector: the magnifier's evolution. Every cooldown a volley of eclipse rays, evenly
// spaced and the first straight up, spirals in on the hero's position at launch, from the pool
// "Eclipse Ray Ability Projectile".
class LunarProjectorAbilityBehavior
    : public ThrownAbilityBehavior<LunarProjectorAbilityData, LunarProjectorAbilityLevel,
                                   EclipseRayProjectileBehavior> {
public:
    // The hash of the sound played once per volley.
    inline static const int32_t LUNAR_PROJECTOR_LAUNCH_HASH = Save::NameHash("Eclipse Ray Launch");

protected:
    Engine::Routine AttackRoutine() override;
    Engine::Event<EclipseRayProjectileBehavior*>& FinishEvent(EclipseRayProjectileBehavior& ray) override {
        return ray.onFinished;
    }
    void StopProjectile(EclipseRayProjectileBehavior& ray) override { ray.Disable(); }
};

} // namespace Quellhorn::Core::Abilities
