/*
 * Drives the bell boss with two routines side by side: one wanders through the arena, the other
 * cycles through three shot patterns. Shots come from pools, are tracked while in play and report
 * their end through `onFinished`, which drops them from the list and, for an orb, shows a burst
 * picture for a while. An orb has two phases, riding on a point of the bell and then flying, and
 * `IsActive` tells them apart. Clearing the minions stops both routines before it removes shots,
 * pools and burst timers.
 */
#include "enemies/bosses/EnemyBellBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "run/player/PlayerBehavior.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Enemy {

namespace {

constexpr float WALK_INSET = 1;

// The up direction turned counter-clockwise: 0 gives (0, 1), 90 gives (-1, 0).
Engine::Vector2 UpTurned(float degrees) {
    const float radians = degrees * Engine::Deg2Rad;
    return {-std::sin(radians), std::cos(radians)};
}

} // namespace

const int EnemyBellBehavior::IS_CHARGING_BOOL = Engine::Animator::StringToHash("Is Charging");

void EnemyBellProjectile::StickToTransform(Engine::GameObject& parent) {
    hiddenParent = &parent;
    localPosition = Engine::Vector3::Zero();
    transform().SetPosition(parent.transform().position());
    transform().SetLocalScale(Engine::Vector3::Zero());
    // A reused orb may still have a growth running, which would compete with the new one for the
    // scale.
    Easing::EasingExtensions::StopIfExists(scaleTween);
    scaleTween = Easing::EasingExtensions::DoLocalScale(transform(), {1, 1, 1}, GROWTH);
    IsActive = false;
    // Cleared for the pooled orb's new use, or a hit from its last flight would misplace its next
    // burst.
    Successful = false;
    // A gathered orb is harmless until it is launched.
    Damage = 0;
}

void EnemyBellProjectile::OnUpdate() {
    if (IsActive) {
        SimpleEnemyProjectileBehavior::OnUpdate();
        return;
    }
    // Follows the point every frame, since the bell wanders while orbs gather. If the point is
    // gone, the orb stays where it was.
    if (Engine::GameObject* parent = hiddenParent.Get())
        transform().SetPosition(parent->transform().position() + localPosition);
}

void EnemyBellProjectile::SuccessfulHit() {
    // Set before the base call, so it already holds if that call ends the shot and `onFinished`
    // asks where to draw the burst.
    Successful = true;
    SimpleEnemyProjectileBehavior::SuccessfulHit();
}

void EnemyBellProjectile::Disable() {
    SimpleEnemyProjectileBehavior::Disable();
    Easing::EasingExtensions::StopIfExists(scaleTween);
}

void EnemyBellBehavior::OnCreate() {
    BossEnemyBehavior::OnCreate();
    // Each pool is optional, and a pattern without its pool keeps its timing but fires nothing. At
    // the default tuning, 30 small shots make one whole burst (10 directions of 3) and 10 spikes
    // make one ring.
    if (projectileTemplate)
        projectilePool = std::make_unique<Pool::PoolComponent<EnemyBellProjectile>>("Bell Enemy Projectile",
                                                                                    projectileTemplate, 5);
    if (smallProjectileTemplate)
        smallProjectilePool = std::make_unique<Pool::PoolComponent<SimpleEnemyProjectileBehavior>>(
            "Bell Enemy Small Projectile", smallProjectileTemplate, 30);
    if (spikeProjectileTemplate)
        spikeProjectilePool = std::make_unique<Pool::PoolComponent<SimpleEnemyProjectileBehavior>>(
            "Bell Enemy Spike Projectile", spikeProjectileTemplate, 10);
    if (explosionTemplate)
        explosionParticlePool = std::make_unique<Pool::PoolComponent<Engine::ParticleSystem>>(
            "Bell Enemy Projectile Explosion", explosionTemplate, 5);
}

void EnemyBellBehavior::OnDestroy() {
    // May come after death has already cleared everything; the lists are then empty and the pools
    // null, so there is nothing left to undo.
    ClearMinions();
}

void EnemyBellBehavior::Play() {
    BossEnemyBehavior::Play();
    // Stops the wandering of an earlier start, or two routines would steer the same bell.
    wandering.Stop();
    wandering = StartRoutine(Wander());
}

Engine::Routine EnemyBellBehavior::BossRoutine() {
    co_await Engine::WaitSeconds(attackCooldown);
    // The loop has no exit of its own and runs until the routine is stopped. The wait before it
    // gives the hero `attackCooldown` seconds before the first pattern.
    while (true) {
        for (int pattern = 0; pattern < 3; ++pattern) {
            if (Engine::Animator* view = animator.Get())
                view->SetBool(IS_CHARGING_BOOL, true);
            if (pattern == 0)
                co_await OrbAttack();
            else if (pattern == 1)
                co_await SpikeAttack();
            else
                co_await BurstAttack();
            if (Engine::Animator* view = animator.Get())
                view->SetBool(IS_CHARGING_BOOL, false);
            co_await Engine::WaitSeconds(attackCooldown);
        }
    }
}

Engine::Routine EnemyBellBehavior::Wander() {
    while (true) {
        // The walk ends on its own timeout too: a bell that can't move never freezes its wander.
        co_await WalkTo(RandomPointInArena(WALK_INSET));
        co_await Engine::WaitSeconds(movementCooldown);
    }
}

void EnemyBellBehavior::Track(SimpleEnemyProjectileBehavior& projectile) {
    // Each subscription needs its removal, in `OnProjectileFinished` or `ClearMinions`; a pooled
    // shot would otherwise report twice in its next use.
    projectile.onFinished.Add(this, &EnemyBellBehavior::OnProjectileFinished);
    projectiles.emplace_back(&projectile);
}

// Orbs gather one by one and leave in the same order at the same interval, so each waits equally
// long. With five points at the defaults, gathering takes 1 second and the stay another, so every
// orb leaves about 2 seconds after it appeared.
Engine::Routine EnemyBellBehavior::OrbAttack() {
    for (int wave = 0; wave < simpleAttackWavesCount; ++wave) {
        std::vector<Engine::Ref<EnemyBellProjectile>> gathered;
        for (const Engine::Ref<Engine::GameObject>& point : projectilePositions) {
            EnemyBellProjectile* orb = projectilePool && point ? projectilePool->GetEntity() : nullptr;
            if (orb) {
                orb->StickToTransform(*point);
                Track(*orb);
                gathered.emplace_back(orb);
            }
            // Waited even when no orb was placed, which keeps the rhythm of the wave.
            co_await Engine::WaitSeconds(simpleAttackProjectileCooldown);
        }
        co_await Engine::WaitSeconds(simpleAttackStayDuration);
        for (const Engine::Ref<EnemyBellProjectile>& ref : gathered) {
            EnemyBellProjectile* orb = ref.Get();
            // An orb the hero ran into while it gathered has already gone.
            if (orb && orb->gameObject().activeSelf() && !orb->IsActive) {
                // The aim is taken per orb at its launch, so later orbs follow a hero who moves.
                // An orb 6 units away with speed 3 gets a life of 2 seconds.
                const Engine::Vector2 from(orb->transform().position());
                const Engine::Vector2 aim = PlayerBehavior::CenterPosition() - from;
                // Its flight ends where the hero stood; its speed was refused at load unless above 0.
                orb->LifeTime = aim.Magnitude() / std::max(orb->Speed, 0.01f);
                // Gives back the damage that gathering had set to 0.
                orb->Damage = HazardDamage(simpleAttackDamage);
                orb->Init(from, aim.Normalized());
            }
            co_await Engine::WaitSeconds(simpleAttackProjectileCooldown);
        }
    }
}

void EnemyBellBehavior::Fire(Pool::PoolComponent<SimpleEnemyProjectileBehavior>& pool,
                             Engine::Vector2 direction, float designDamage) {
    SimpleEnemyProjectileBehavior* shot = pool.GetEntity();
    if (!shot)
        return;
    shot->Damage = HazardDamage(designDamage);
    // Tracked before the launch, so that its end is reported however soon it comes.
    Track(*shot);
    shot->Init(Engine::Vector2(transform().position()), direction);
}

Engine::Routine EnemyBellBehavior::SpikeAttack() {
    for (int ring = 0; ring < slowAttackWavesAmount; ++ring) {
        if (spikeProjectilePool)
            for (int i = 0; i < slowAttackRadialAmount; ++i)
                Fire(*spikeProjectilePool, UpTurned(static_cast<float>(i) * RING_STEP), slowAttackDamage);
        co_await Engine::WaitSeconds(slowAttackWaveCooldown);
    }
}

Engine::Routine EnemyBellBehavior::BurstAttack() {
    for (int i = 0; i < burstAttackRadialAmount; ++i) {
        const Engine::Vector2 direction = UpTurned(static_cast<float>(i) * RING_STEP);
        // Fires all shots of one direction before turning to the next. The defaults take about 10
        // * 3 * 0.05 = 1.5 seconds, during which the bell may wander, as each shot starts from its
        // current place.
        for (int shot = 0; shot < burstAttackSingleBurstAmount; ++shot) {
            if (smallProjectilePool)
                Fire(*smallProjectilePool, direction, burstAttackDamage);
            co_await Engine::WaitSeconds(burstAttackProjectileCooldown);
        }
    }
}

void EnemyBellBehavior::OnProjectileFinished(SimpleEnemyProjectileBehavior& projectile) {
    projectile.onFinished.Remove(this, &EnemyBellBehavior::OnProjectileFinished);
    // Also drops references whose shots no longer exist.
    std::erase_if(projectiles, [&](const Engine::Ref<SimpleEnemyProjectileBehavior>& ref) {
        return !ref || ref.Get() == &projectile;
    });
    // Only orbs leave a burst; for the other shots the work ends here.
    auto* orb = dynamic_cast<EnemyBellProjectile*>(&projectile);
    Engine::ParticleSystem* burst =
        orb && explosionParticlePool ? explosionParticlePool->GetEntity() : nullptr;
    if (!burst)
        return;
    const Engine::Vector3 at =
        orb->Successful ? Engine::Vector3(HeroPosition()) : orb->transform().position();
    burst->transform().SetPosition(at);
    burst->Play();
    // The callback needs the handle that `DoAfter` returns only once the callback has been made. A
    // shared box solves this: the callback captures it empty and finds it filled when it runs.
    auto handle = std::make_shared<std::shared_ptr<Easing::IEasingCoroutine>>();
    Engine::Ref<EnemyBellBehavior> self = this;
    Engine::Ref<Engine::ParticleSystem> picture = burst;
    *handle = Easing::EasingManager::DoAfter(EXPLOSION_STAYS, [self, picture, handle] {
        if (Engine::ParticleSystem* shown = picture.Get())
            shown->gameObject().SetActive(false);
        // Must come before the reset below, because the entry is found by comparing with the
        // handle.
        if (EnemyBellBehavior* bell = self.Get())
            std::erase(bell->explosionHandles, *handle);
        // Empties the box, so that handle and callback don't keep each other alive through it.
        handle->reset();
    });
    explosionHandles.push_back(*handle);
}

void EnemyBellBehavior::ClearMinions() {
    // Both routines stop first, so that neither takes a shot from a pool that is about to go.
    behaviour.Stop();
    wandering.Stop();
    // The list is moved out, so nothing that happens while the shots are disabled can change what
    // the loop walks over.
    std::vector<Engine::Ref<SimpleEnemyProjectileBehavior>> inPlay = std::move(projectiles);
    projectiles.clear();
    for (const Engine::Ref<SimpleEnemyProjectileBehavior>& ref : inPlay)
        if (SimpleEnemyProjectileBehavior* shot = ref.Get()) {
            // Unsubscribed before it is disabled, or an orb's end would start a new burst picture
            // in the middle of the clearing.
            shot->onFinished.Remove(this, &EnemyBellBehavior::OnProjectileFinished);
            shot->Disable();
        }
    if (projectilePool)
        projectilePool->Destroy();
    if (smallProjectilePool)
        smallProjectilePool->Destroy();
    if (spikeProjectilePool)
        spikeProjectilePool->Destroy();
    projectilePool.reset();
    smallProjectilePool.reset();
    spikeProjectilePool.reset();
    // Pending timers would otherwise reach for burst pictures after their pool is destroyed.
    for (std::shared_ptr<Easing::IEasingCoroutine>& pending : explosionHandles)
        Easing::EasingExtensions::StopIfExists(pending);
    explosionHandles.clear();
    if (explosionParticlePool)
        explosionParticlePool->Destroy();
    explosionParticlePool.reset();
}

} // namespace Quellhorn::Core::Enemy
