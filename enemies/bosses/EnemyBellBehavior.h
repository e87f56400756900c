#pragma once

#include "core/pool/PoolComponent.h"
#include "enemies/bosses/BossEnemyBehavior.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/Routine.h"
#include "engine/Templates.h"

#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class ParticleSystem;
}

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {

// One of the bell's orbs: it gathers on a point of the bell and rides along with it until it is
// launched, then flies as any enemy shot. It remembers whether it ended on the hero, so that its
// burst is drawn where it struck.
class EnemyBellProjectile : public SimpleEnemyProjectileBehavior {
public:
    // Game seconds of its growth as it gathers.
    static constexpr float GROWTH = 0.3f;

    // The point it rides on until launched.
    Engine::Ref<Engine::GameObject> hiddenParent;
    Engine::Vector3 localPosition;
    bool Successful = false;

    // Gathers on `parent`: placed there and growing from nothing, not flying yet.
    void StickToTransform(Engine::GameObject& parent);
    // Flies once launched; rides on its point before.
    void OnUpdate() override;
    // Ends the flight and stops its growth.
    void Disable() override;

protected:
    void SuccessfulHit() override;

private:
    std::shared_ptr<Easing::IEasingCoroutine> scaleTween;
};

// The bell boss: it wanders between random points of the arena and, every few seconds, runs one of
// its three shot patterns in turn: orbs that gather on it and fly at the hero, rings of spikes and a
// sweeping burst of small shots. It owns its four pools (shots and the orbs' burst pictures) and
// every shot and burst in play; its death takes them all away and destroys the pools.
class EnemyBellBehavior : public BossEnemyBehavior {
public:
    static const int IS_CHARGING_BOOL;
    // Degrees between the shots of a ring or the directions of a burst, whatever their count.
    static constexpr float RING_STEP = 36;
    // Game seconds an orb's burst picture stays.
    static constexpr float EXPLOSION_STAYS = 5;

    // Design-time tuning and references, set by the bell's template.
    Engine::Template projectileTemplate, smallProjectileTemplate, spikeProjectileTemplate, explosionTemplate;
    std::vector<Engine::Ref<Engine::GameObject>> projectilePositions;
    float attackCooldown = 5;
    float movementCooldown = 0.5f;
    int32_t simpleAttackWavesCount = 3;
    float simpleAttackDamage = 1;
    float simpleAttackProjectileCooldown = 0.2f;
    float simpleAttackStayDuration = 1;
    int32_t slowAttackRadialAmount = 10;
    int32_t slowAttackWavesAmount = 3;
    float slowAttackDamage = 1;
    float slowAttackWaveCooldown = 1;
    int32_t burstAttackRadialAmount = 10;
    int32_t burstAttackSingleBurstAmount = 3;
    float burstAttackDamage = 1;
    float burstAttackProjectileCooldown = 0.05f;

    void OnProjectileFinished(SimpleEnemyProjectileBehavior& projectile);

    // The three patterns.
    Engine::Routine OrbAttack();
    Engine::Routine SpikeAttack();
    Engine::Routine BurstAttack();

    const std::vector<Engine::Ref<SimpleEnemyProjectileBehavior>>& Projectiles() const { return projectiles; }
    size_t ShownExplosions() const { return explosionHandles.size(); }
    Pool::PoolComponent<EnemyBellProjectile>* ProjectilePool() const { return projectilePool.get(); }

    // The base start of a life, then the attack and the wandering routines.
    void Play() override;
    void OnCreate() override;
    void OnDestroy() override;

protected:
    Engine::Routine BossRoutine() override;
    void ClearMinions() override;
    bool ClearsAfterDeath() const override { return true; }

private:
    Engine::Routine Wander();
    void Fire(Pool::PoolComponent<SimpleEnemyProjectileBehavior>& pool, Engine::Vector2 direction,
              float designDamage);
    void Track(SimpleEnemyProjectileBehavior& projectile);

    std::unique_ptr<Pool::PoolComponent<EnemyBellProjectile>> projectilePool;
    std::unique_ptr<Pool::PoolComponent<SimpleEnemyProjectileBehavior>> smallProjectilePool;
    std::unique_ptr<Pool::PoolComponent<SimpleEnemyProjectileBehavior>> spikeProjectilePool;
    std::unique_ptr<Pool::PoolComponent<Engine::ParticleSystem>> explosionParticlePool;
    std::vector<Engine::Ref<SimpleEnemyProjectileBehavior>> projectiles;
    std::vector<std::shared_ptr<Easing::IEasingCoroutine>> explosionHandles;
    Engine::RoutineHandle wandering;
};

} // namespace Quellhorn::Core::Enemy
