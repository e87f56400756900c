#pragma once

#include "core/pool/PoolComponent.h"
#include "enemies/bosses/BossEnemyBehavior.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/render/Animator.h"

#include <memory>
#include <vector>

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {

// One of the mask's sweeping hands: it appears beside the hero, sweeps straight across the place
// he stood at, hides and gives itself back to its pool. It hurts on touch (the hero reads `Damage`)
// and has no flight of its own; its sweep is a position tween whose handle it keeps, so that a hand
// taken away early never moves again.
class EnemyMaskHandBehavior : public SimpleEnemyProjectileBehavior {
public:
    // The animator trigger of the hide.
    static const int HIDE_TRIGGER;

    // Design-time: its animator; without one the hand sweeps at once and vanishes at the end.
    Engine::Ref<Engine::Animator> animator;

    bool IsHiding = false;
    bool IsAppearing = false;
    // Where the sweep ends, world units, and how long it takes, game seconds.
    Engine::Vector3 Destination;
    float Duration = 0;

    // Readies a sweep from where the hand stands to `destination` at `speed` world units per second.
    void Init(Engine::Vector3 destination, float sweepSpeed);
    // The appear animation has ended: the sweep starts, and the hide follows it.
    void OnAppeared();
    // Starts the hide animation.
    void Hide();
    // The hide animation has ended: the hand is given back.
    void OnHidden();
    // True while the sweep moves the hand.
    bool IsSweeping() const;

    // Ends the hand, stopping its sweep.
    void Disable() override;
    // Stops the sweep of a hand taken away some other way.
    void OnDisable() override;

private:
    std::shared_ptr<Easing::IEasingCoroutine> sweep;
};

// Sits on a hand's animated child and forwards "HandAppeared" and "HandHidden" to the hand.
class HandEventsHandler : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<EnemyMaskHandBehavior> hand;

    // Finds the hand among the parents when left empty.
    void OnCreate() override;
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

// The mask boss: chases the hero, sends three hands sweeping across him, chases again, then
// charges and fires a ring of shots whose first flies straight at him. It owns the pools of its
// shots and hands and every one of them in play; its death takes them all away at once and
// destroys both pools.
class EnemyMaskBehavior : public BossEnemyBehavior {
public:
    // The animator bool of the charge.
    static const int IS_CHARING_BOOL;
    // Hands per attack, their spacing (game seconds), distance from the hero and speed.
    static constexpr int HANDS_PER_ATTACK = 3;
    static constexpr float HAND_SPACING = 0.7f;
    static constexpr float HAND_DISTANCE = 2;
    static constexpr float HAND_SPEED = 5;
    // Tries at a place for one hand.
    static constexpr int HAND_TRIES = 20;
    static constexpr int HAND_POOL_SIZE = 6;

    // Design-time tuning and references, set by the mask's template.
    Engine::Template projectileTemplate;
    Engine::Template handTemplate;
    // Game seconds of every wait but the hands' spacing.
    float attackCooldown = 3;
    int32_t projectilesCount = 4;
    float handDamage = 1;

    // Fires the ring; nothing unless the mask is alive.
    void WaveAttack();
    // A shot or hand in play has ended.
    void OnProjectileFinished(SimpleEnemyProjectileBehavior& projectile);

    // The shots and hands in play.
    const std::vector<Engine::Ref<SimpleEnemyProjectileBehavior>>& Projectiles() const { return projectiles; }
    Pool::PoolComponent<SimpleEnemyProjectileBehavior>* ProjectilePool() const {
        return projectilePool.get();
    }
    Pool::PoolComponent<EnemyMaskHandBehavior>* HandPool() const { return handPool.get(); }

    // The base creation, then the pools.
    void OnCreate() override;
    // The pools' objects go with the mask.
    void OnDestroy() override;

protected:
    Engine::Routine BossRoutine() override;
    void ClearMinions() override;
    bool ClearsAfterDeath() const override { return true; }

private:
    void SendHand();
    void Track(SimpleEnemyProjectileBehavior& projectile);

    std::unique_ptr<Pool::PoolComponent<SimpleEnemyProjectileBehavior>> projectilePool;
    std::unique_ptr<Pool::PoolComponent<EnemyMaskHandBehavior>> handPool;
    std::vector<Engine::Ref<SimpleEnemyProjectileBehavior>> projectiles;
};

// Sits on the mask's animated child and forwards the charge animation's "WaveAttack" to the mask.
class EnemyMaskEventsrHandler : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<EnemyMaskBehavior> mask;

    // Finds the mask among the parents when left empty.
    void OnCreate() override;
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

} // namespace Quellhorn::Core::Enemy
