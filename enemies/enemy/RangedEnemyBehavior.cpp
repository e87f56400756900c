/*
 * Times an enemy's volleys and launches their shots from pools shared by template name. OnUpdate
 * checks the cooldown and the range, then either calls Attack or triggers an animation whose event
 * reaches Attack through RangedEnemyEventsHandler. Attack draws a shot count and starts a routine,
 * and that routine takes shots from the pool one by one. OnCreate has to run first, because it
 * makes the pool and computes the squared range and cooldown that the update reads.
 */
#include "enemies/enemy/RangedEnemyBehavior.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"
#include "run/player/PlayerBehavior.h"

#include <cmath>

namespace Quellhorn::Core::Enemy {

namespace {

// The map is a function static and keeps its entries until cleared. A pool left from an earlier
// start would make OnCreate skip building a new one.
Engine::StartupHook clearPools{Engine::StartupPhase::ProcessStart,
                               [] { RangedEnemyBehavior::ProjectilePools().clear(); }};

// `v` turned counter-clockwise by `degrees`.
Engine::Vector2 Rotated(Engine::Vector2 v, float degrees) {
    const float radians = degrees * Engine::Deg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // For example, (1, 0) turned by 90 degrees gives (0, 1).
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

const int RangedEnemyBehavior::RANGED_ATTACK_TRIGGER = Engine::Animator::StringToHash("Ranged Attack");

std::unordered_map<std::string, std::unique_ptr<RangedEnemyBehavior::ProjectilePool>>&
RangedEnemyBehavior::ProjectilePools() {
    static std::unordered_map<std::string, std::unique_ptr<ProjectilePool>> pools;
    return pools;
}

void RangedEnemyBehavior::OnCreate() {
    EnemyBehavior::OnCreate();
    auto& pools = ProjectilePools();
    // Only the first enemy of a template builds the pool, so its largest volley sets the starting
    // size for all that share it: a maximum of 5 asks for 10 shots.
    if (!pools.contains(attack.projectile)) {
        if (Engine::Template::Exists(attack.projectile)) {
            auto pool = std::make_unique<ProjectilePool>(Engine::Template::Named(attack.projectile),
                                                         2 * attack.maxProjectilesPerAttack);
            pool->SetGrowth(PROJECTILE_POOL_GROWTH);
            pools.emplace(attack.projectile, std::move(pool));
        } else
            Engine::Log::Error("The ranged enemy '{}' shoots '{}', which is no template: it never shoots",
                               gameObject().name(), attack.projectile);
    }
    // Kept squared so that OnUpdate can compare distances without a square root: a range of 5
    // becomes 25.
    minDistanceToPlayerForAttackingSqr =
        attack.minDistanceToPlayerForAttacking * attack.minDistanceToPlayerForAttacking;
    rangedAttackCooldown = attack.rangedAttackCooldown;
    actionReadyAt = lastTimeAttacked + rangedAttackCooldown;
}

void RangedEnemyBehavior::Play() {
    EnemyBehavior::Play();
    MarkAttacked(Engine::Time::time());
}

void RangedEnemyBehavior::OnUpdate() {
    EnemyBehavior::OnUpdate();
    if (!IsAlive() || !PlayerBehavior::Player())
        return;
    // The cooldown is read first: most shooters are waiting, and the distance needs the
    // collider's world bounds.
    const float now = Engine::Time::time();
    // The comparison is strict about the ready time: after a volley at 10 s with a cooldown of 3
    // s, the enemy still waits at exactly 13 s.
    if (now <= actionReadyAt)
        return;
    const float distanceSqr = (Center() - PlayerBehavior::CenterPosition()).SqrMagnitude();
    if (distanceSqr >= minDistanceToPlayerForAttackingSqr)
        return;
    // The trigger only starts the animation. The volley itself waits for the "RangedAttackEvent"
    // of the animated child.
    if (attack.useAttackAnimation) {
        if (Engine::Animator* view = animator.Get())
            view->SetTrigger(RANGED_ATTACK_TRIGGER);
        if (attack.changeSpeedDuringAttackAnimation)
            Speed = attack.speedDuringAttackAnimation;
    } else {
        Attack();
    }
    // The cooldown runs from the start of the volley, not its end. Four shots fired directly, 0.5
    // s apart, leave 1.5 s of a 3 s cooldown after the last one.
    MarkAttacked(now);
}

void RangedEnemyBehavior::Attack() {
    // An enemy killed between the trigger and the animation's event fires nothing.
    if (!IsAlive())
        return;
    // The upper end of the integer range is exclusive, hence the added 1: a volley of 2 to 4 shots
    // draws from Range(2, 5).
    const int count =
        Engine::Random::Range(attack.minProjectilesPerAttack, attack.maxProjectilesPerAttack + 1);
    StartRoutine(attack.attackType == AttackType::Circular ? CircularAttack(count) : AtPlayerAttack(count));
}

Engine::Routine RangedEnemyBehavior::CircularAttack(int count) {
    // `count` must be at least 1 here, which holds once Validate has mended the tuning. Four shots
    // give a step of 90 degrees.
    return Volley(count, 360.0f / static_cast<float>(count));
}

Engine::Routine RangedEnemyBehavior::AtPlayerAttack(int count) {
    return Volley(count, 0);
}

Engine::Routine RangedEnemyBehavior::Volley(int count, float step) {
    // The aim is taken once, before any wait, so later shots keep the first direction even if the
    // hero moves. Their starting point is read anew at each launch.
    const Engine::Vector2 aim = DirectionToPlayer();
    for (int i = 0; i < count; ++i) {
        // A volley spread over time ends with the shooter's life: a dissolving body does not shoot.
        if (!IsAlive())
            co_return;
        const float spread = Engine::Random::Range(-attack.projectileSpread, attack.projectileSpread);
        // In a ring of three the step is 120, so the last shot is turned by 240 degrees plus its
        // own random spread.
        LaunchProjectile(Rotated(aim, step * static_cast<float>(i) + spread));
        if (attack.timeBetweenProjectiles > 0)
            co_await Engine::WaitSeconds(attack.timeBetweenProjectiles);
    }
}

Engine::Vector2 RangedEnemyBehavior::DirectionToPlayer() const {
    // Unit length matters: a shot multiplies its direction by its speed, so a longer vector would
    // make distant enemies shoot faster.
    return (PlayerBehavior::CenterPosition() - Center()).Normalized();
}

void RangedEnemyBehavior::LaunchProjectile(Engine::Vector2 direction) {
    auto found = ProjectilePools().find(attack.projectile);
    if (found == ProjectilePools().end())
        return;
    SimpleEnemyProjectileBehavior* shot = found->second->GetEntity();
    if (!shot)
        return;
    // Overrides must be written before Init, which computes the end time from LifeTime. Without an
    // override the shot keeps its own values, restored by Disable after its previous flight.
    if (attack.overrideProjectileLifetime)
        shot->LifeTime = attack.projectileLifetime;
    if (attack.overrideProjectileSpeed)
        shot->Speed = attack.projectileSpeed;
    shot->Damage = attack.projectileDamage;
    shot->Init(Center(), direction);
}

void RangedEnemyBehavior::OnAttackAnimationEnded() {
    if (attack.changeSpeedDuringAttackAnimation)
        Speed = speed;
}

void RangedEnemyBehavior::OnDestroy() {
    auto& pools = ProjectilePools();
    auto found = pools.find(attack.projectile);
    if (found == pools.end())
        return;
    // Destroy comes before the erase, which frees the pool object. Later enemies of the same
    // template find no entry and return above.
    found->second->Destroy();
    pools.erase(found);
}

void RangedEnemyEventsHandler::OnCreate() {
    if (!rangedEnemy)
        rangedEnemy = gameObject().GetComponentInParent<RangedEnemyBehavior>();
}

void RangedEnemyEventsHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
    RangedEnemyBehavior* enemy = rangedEnemy.Get();
    if (!enemy)
        return;
    if (event.functionName == "RangedAttackEvent")
        enemy->Attack();
    else if (event.functionName == "RangedAttackEndedEvent")
        enemy->OnAttackAnimationEnded();
}

} // namespace Quellhorn::Core::Enemy
