#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "run/projectiles/ProjectileBehavior.h"

#include <memory>

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {
class EnemyBehavior;
}

namespace Quellhorn::Core {

// A pooled star circling the hero; its ability places it every frame. It grows out of nothing
// when it comes and shrinks back before it goes; the scale tween is its own and stops whenever the
// star is deactivated, so a finished shrink never deactivates a star that came back meanwhile.
class ShootingStarProjectile : public ProjectileBehavior {
public:
    // Game seconds of the growth and of the shrink.
    static constexpr float SCALE_DURATION = 0.5f;

    // Grows the star from 0 to the hero's size multiplier.
    void Spawn();
    // Shrinks the star to 0, then deactivates it (back to its pool).
    void Hide();
    // Stops the scale tween, sets the scale to 1 and deactivates the star.
    void Clear();
    // The running scale tween, or null.
    const std::shared_ptr<Easing::IEasingCoroutine>& ScaleTween() const { return scaleTween; }

    void OnDisable() override;

private:
    std::shared_ptr<Easing::IEasingCoroutine> scaleTween;
};

// A pooled sun ray. It is locked on an enemy (sticking to it and burning it), moving to a new one,
// or waiting where it stands for any enemy to exist. Every damage interval it burns the locked
// enemy and splashes every other enemy near it, locked or not. A target that dies, is hidden back
// into its pool or is otherwise gone sends the ray to the enemy nearest to it. It ends after its
// lifetime whatever its state, raising `onFinished` and deactivating.
class SunRayProjectileBehavior : public Engine::Component {
public:
    // Where a ray with no target appears, from the hero's own position.
    static constexpr float NO_TARGET_X = -1;
    static constexpr float NO_TARGET_Y = 1;
    // The distance of the ray's offset from its target's position.
    static constexpr float OFFSET_LENGTH = 0.075f;

    // Raised with this ray when its lifetime ended; never when its ability disables it.
    Engine::Event<SunRayProjectileBehavior*> onFinished;

    // Set by the ability before each spawn: game seconds of life, damage shares per second of the
    // locked enemy and of the splash, seconds between ticks, the splash's reach and the flight's
    // world units per second.
    float Lifetime = 0;
    float DamagePerSecond = 0;
    float DamageInterval = 0;
    float AdditionalDamagePerSecond = 0;
    float AdditionalDamageRadius = 0;
    float Speed = 0;

    // The enemy it is locked on or flying to; null while it waits.
    Enemy::EnemyBehavior* Target() const { return target.Get(); }
    // Whether it sticks to its target and burns it.
    bool IsTargetLocked = false;

    // Starts the ray locked on `enemy`, or waiting at the hero's position + (-1, 1) without one.
    void Spawn(Enemy::EnemyBehavior* enemy);
    // Flies to the current target; it locks on when it arrives.
    void MoveToTarget();
    // Answers its target's death or hide: the nearest enemy becomes the target, or the ray waits.
    void OnEnemyDied(Enemy::EnemyBehavior& enemy);
    // Lets go of its target, stops its flight and its waiting and deactivates (back to its pool).
    void Disable();

    void OnUpdate() override;
    void OnDestroy() override;

private:
    Engine::Routine Waiting();
    void StartWaiting();
    void Follow(Enemy::EnemyBehavior& enemy);
    void Unfollow();
    void Retarget();

    Engine::Ref<Enemy::EnemyBehavior> target;
    // The enemy whose events the ray listens to (the target, until it lets go).
    Engine::Ref<Enemy::EnemyBehavior> followed;
    std::shared_ptr<Easing::IEasingCoroutine> movement;
    Engine::RoutineHandle waiting;
    double spawnTime = 0;
    double lastDamageTime = 0;
    Engine::Vector3 offset;
};

namespace Abilities {

// A pooled eclipse ray: it spirals in from its start on a circle around the launch point to that
// point over its duration, turning at its angular speed, then deactivates and raises `onFinished`.
class EclipseRayProjectileBehavior : public ProjectileBehavior {
public:
    // Raised with this ray when its spiral ended; never when its ability disables it.
    Engine::Event<EclipseRayProjectileBehavior*> onFinished;

    // Set by the ability before each spawn, each before the hero's multipliers: world units of the
    // start circle, game seconds of the spiral and degrees per second (counter-clockwise when positive).
    float InitialRadius = 0;
    float ProjectileLifetime = 0;
    float AngularSpeed = 0;

    // Starts the spiral at `startingAngle` degrees from straight up; its first step is taken here.
    void Spawn(float startingAngle);
    // Stops the spiral, quietly, and deactivates the ray.
    void Disable();

private:
    Engine::Routine Movement(float startingAngle);

    Engine::RoutineHandle movement;
};

} // namespace Abilities

} // namespace Quellhorn::Core
