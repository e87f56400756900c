#pragma once

#include "core/pool/PoolComponent.h"
#include "enemies/bosses/BossEnemyBehavior.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "enemies/spawner/EnemyListener.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/render/Animator.h"

#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class ParticleSystem;
class SpriteRenderer;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {

// One of the void's black holes: a patch of ground that hurts the hero once a second while he
// stands in it, and that fires a ring of ten shots a moment after each charge. It owns the shots it
// fired that still fly and the pending ring of a charge, so that clearing it leaves nothing of it
// behind; shots of a hole that merely closes fly on.
class VoidBlackHoleBehavior : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    static const int HIDE_TRIGGER;
    // Shots per ring, degrees between them, and game seconds from a charge to its ring.
    static constexpr int RING_SHOTS = 10;
    static constexpr float RING_STEP = 36;
    static constexpr float CHARGE_DELAY = 0.6f;
    // Game seconds between two hurts of a hero standing in the hole.
    static constexpr float HURT_INTERVAL = 1;

    // Design-time references and tuning; any reference may be empty.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    Engine::Ref<Engine::ParticleSystem> chargeParticle;
    float projectileDamage = 10;
    // World units of the hole's picture at rest, across and high: its box for `Contains` and
    // `Intersects`, centred on the hole, which its opening and swirling animations never change.
    Engine::Vector2 size{1, 1};

    // Health points a hero standing in the hole loses each second.
    float Damage = 0;
    bool IsHiding = false;

    // Starts the closing animation.
    virtual void Hide();
    // The closing animation has ended: the hole goes.
    virtual void OnHidden();
    // Plays the charge and fires a ring of shots from `pool` a moment later.
    virtual void Charge(Pool::PoolComponent<SimpleEnemyProjectileBehavior>& pool);
    virtual void OnProjectileFinished(SimpleEnemyProjectileBehavior& shot);
    // Whether the two holes' pictures overlap (touching counts).
    virtual bool Intersects(const VoidBlackHoleBehavior& other) const;
    // Whether `point` lies on the hole's picture (edges included).
    virtual bool Contains(Engine::Vector2 point) const;
    void OnTriggerEnter(Engine::Collider2D& other) override;
    void OnTriggerExit(Engine::Collider2D& other) override;
    // Takes its shots in flight and its pending ring away, and the hole with them.
    virtual void Clear();

    // The shots it fired that still fly.
    const std::vector<Engine::Ref<SimpleEnemyProjectileBehavior>>& Projectiles() const { return projectiles; }
    // True while a charge's ring is still to come.
    bool IsChargePending() const;
    // The end of the closing animation arrives as "Hidden".
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
    // A hole that goes stops hurting and never fires its pending ring.
    void OnDisable() override;

private:
    Engine::Routine HurtWhileInside();
    void FireRing(Pool::PoolComponent<SimpleEnemyProjectileBehavior>& pool);
    Engine::Rect Box() const;

    Engine::RoutineHandle hurting;
    std::shared_ptr<Easing::IEasingCoroutine> pendingRing;
    std::vector<Engine::Ref<SimpleEnemyProjectileBehavior>> projectiles;
};

// The void boss: it never walks. It opens five black holes around the arena, sends a shade out of
// them every two seconds, teleports, and makes the holes fire rings while it charges; then the holes
// close and new ones open. It owns its pools of holes and shots, the holes open or closing and the
// shades it called; its death takes holes, their shots and its shades away at once (the shades die
// as kills).
class VoidBehavior : public BossEnemyBehavior, public EnemyListener {
public:
    static const int TELEPORT_TRIGGER;
    static const int IS_CHARGING_BOOL;
    static constexpr int HOLES = 5;
    static constexpr int SHADES = 5;
    static constexpr int PLACE_TRIES = 20;
    static constexpr int TELEPORT_TRIES = 50;
    static constexpr int CHARGES = 3;
    static constexpr float HOLE_SPACING = 0.1f;
    static constexpr float SHADE_SPACING = 2;
    static constexpr float CHARGE_SPACING = 0.6f;
    static constexpr float POINT_INSET = 1;

    // Design-time tuning and references, set by the void's template.
    Engine::Template blackHoleTemplate;
    Engine::Template projectileTemplate;
    float blackHoleDamage = 5;
    EnemyType shadeType = EnemyType::Shade;

    bool IsHolesActive = false;
    bool IsCharging = false;

    // Moves the void to the waiting destination; nothing unless a teleport waits.
    void Teleport();
    // A shade it called has died.
    void OnShadeDied(EnemyBehavior& shade);

    const std::vector<Engine::Ref<VoidBlackHoleBehavior>>& BlackHoles() const { return blackHoles; }
    const std::vector<Engine::Ref<EnemyBehavior>>& Shades() const { return shades; }
    // The holes closing now, still to be taken away by a death.
    const std::vector<Engine::Ref<VoidBlackHoleBehavior>>& HidingHoles() const { return hidingHoles; }
    Pool::PoolComponent<VoidBlackHoleBehavior>* BlackHolesPool() const { return blackHolesPool.get(); }

    // The steps of its routines.
    Engine::Routine OpenHoles();
    Engine::Routine SendShades();
    Engine::Routine ChargeHoles();
    // Tries places for `hole` that overlap no open hole and cover neither the void nor the hero;
    // the first opens it, and with none the hole goes back to its pool. True when it opened.
    bool PlaceHole(VoidBlackHoleBehavior& hole);
    // Draws a teleport place outside every open hole and starts the teleport; false without one.
    bool StartTeleport();

    // The base start of a life standing still, then both routines.
    void Play() override;
    void OnCreate() override;
    void OnDestroy() override;

protected:
    Engine::Routine BossRoutine() override;
    void ClearMinions() override;
    void EnemyDied(EnemyBehavior& enemy) override { OnShadeDied(enemy); }

private:
    Engine::Routine TeleportRoutine();
    void CloseHoles();
    void SpawnShade(int n);

    std::unique_ptr<Pool::PoolComponent<VoidBlackHoleBehavior>> blackHolesPool;
    std::unique_ptr<Pool::PoolComponent<SimpleEnemyProjectileBehavior>> projectilesPool;
    std::vector<Engine::Ref<VoidBlackHoleBehavior>> blackHoles;
    std::vector<Engine::Ref<VoidBlackHoleBehavior>> hidingHoles;
    std::vector<Engine::Ref<EnemyBehavior>> shades;
    bool isTeleporting = false;
    Engine::Vector2 teleportDestination;
    Engine::RoutineHandle teleporting;
};

// Sits on a hole's animated child and forwards "Hidden" to the hole.
class BlackHoleEventsHandler : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<VoidBlackHoleBehavior> blackHole;
    void OnCreate() override;
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

// Sits on the void's animated child and forwards the teleport animation's "Teleport".
class VoidEventsHandler : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<VoidBehavior> boss;
    void OnCreate() override;
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

} // namespace Quellhorn::Core::Enemy
