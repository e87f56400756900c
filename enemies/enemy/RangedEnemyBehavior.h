#pragma once

#include "core/pool/PoolComponent.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/enemy/RangedAttackData.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/render/Animator.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace Quellhorn::Core::Enemy {

// An ordinary enemy that also shoots: while the hero is within range it fires a volley every
// cooldown, either every shot toward the hero or a ring spaced evenly around that direction,
// at once or from its attack animation's event. It owns its volley routine; the shots come from
// pools shared by every ranged enemy of the run scene, one pool per shot template, made by the
// first enemy of that template and taken down by the first one destroyed (the scene's end).
class RangedEnemyBehavior : public EnemyBehavior {
    // What the per-frame update reads once the cooldown has passed comes first, right after the
    // base enemy (the cooldown's end is the base's `actionReadyAt`, the last volley plus the
    // cooldown): the tuning it comes from lies further on, behind the shot template's name.
    float minDistanceToPlayerForAttackingSqr = 0;
    float rangedAttackCooldown = 0;
    float lastTimeAttacked = 0;

public:
    // The pooled shots.
    using ProjectilePool = Pool::PoolComponent<SimpleEnemyProjectileBehavior>;
    // Shots a pool makes at once when every one is out: a crowd of shooters past the most seen so
    // far makes a few dozen now and then rather than one in every frame.
    static constexpr int PROJECTILE_POOL_GROWTH = 32;

    // The animator trigger of the attack animation.
    static const int RANGED_ATTACK_TRIGGER;
    // The shot pools by template name; emptied at every engine start.
    static std::unordered_map<std::string, std::unique_ptr<ProjectilePool>>& ProjectilePools();

    RangedEnemyBehavior() = default;
    // An enemy that shoots as `tuning` says.
    explicit RangedEnemyBehavior(RangedAttackData tuning) : attack(std::move(tuning)) {}

    // Design-time tuning of the shooting, set by the kind's template before creation.
    RangedAttackData attack;

    // Game seconds at the last volley (or at `Play`: a new enemy waits one cooldown).
    float LastTimeAttacked() const { return lastTimeAttacked; }

    // Fires one volley of a random size, unless the enemy is dead.
    virtual void Attack();
    // Ends the attack animation's change of speed.
    void OnAttackAnimationEnded();

    // The base creation, then the shared pool of the shot template.
    void OnCreate() override;
    // The base `Play`, then the cooldown starts.
    void Play() override;
    // The move, then a volley when the hero is in range and the cooldown has passed.
    void OnUpdate() override;
    // Takes down the pool of the shot template, which the scene's end is destroying anyway.
    void OnDestroy() override;

protected:
    // A ring of `count` shots spaced 360 / `count` degrees, the first toward the hero.
    virtual Engine::Routine CircularAttack(int count);
    // `count` shots toward the hero.
    virtual Engine::Routine AtPlayerAttack(int count);
    // Fires one shot from the centre along `direction` (a unit vector).
    virtual void LaunchProjectile(Engine::Vector2 direction);

private:
    Engine::Routine Volley(int count, float step);
    Engine::Vector2 DirectionToPlayer() const;
    // Notes a volley (or the start of a life) at game time `now`.
    void MarkAttacked(float now) {
        lastTimeAttacked = now;
        actionReadyAt = now + rangedAttackCooldown;
    }
};

// Sits on the animated child of a ranged enemy and forwards its animation events to it:
// "RangedAttackEvent" fires the volley, "RangedAttackEndedEvent" ends the change of speed.
class RangedEnemyEventsHandler : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    // The enemy above, found at creation when left empty.
    Engine::Ref<RangedEnemyBehavior> rangedEnemy;

    // Finds the enemy among the parents.
    void OnCreate() override;
    // Forwards the two events it knows.
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

} // namespace Quellhorn::Core::Enemy
