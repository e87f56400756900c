#pragma once

#include "core/easing/EasingCurve.h"
#include "core/pool/PoolComponent.h"
#include "enemies/bosses/BossEnemyBehavior.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/render/Animator.h"

#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {

// A honey mine of the queen wasp: it arcs from the wasp onto the spot where the hero stood, lands,
// and explodes a second after the hero first touches it, hurting him when he is still close. It
// owns its flight, its fuse and its clean-up, whose handles it keeps, so a mine taken away early
// never moves or explodes.
class HoneyMineBehavior : public Engine::Component {
public:
    static const int LAND_HASH;
    static const int SHAKE_HASH;
    // Game seconds of the flight and its growth, of the fuse, and from the blast to the mine's end.
    static constexpr float FLIGHT = 0.5f;
    static constexpr float GROWTH = 0.3f;
    static constexpr float FUSE = 1;
    static constexpr float AFTER_BLAST = 5;

    // Design-time references and tuning; any reference may be empty.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::ParticleSystem> explosionParticle;
    Engine::Ref<Engine::Collider2D> mineCollider;
    Easing::EasingCurve movementCurve{{{0, 0, 1, 1}, {1, 1, 1, 1}}};
    // World units from the mine within which its blast hurts (strictly closer).
    float damageRadius = 1;
    Engine::Ref<Engine::GameObject> blobObject;

    float Damage = 0;
    // Raised with this mine once its blast has passed, as it goes.
    Engine::Event<HoneyMineBehavior&> onExploded;

    // Shoots the mine from `position` out along `direction`, arcing onto `landingPosition`.
    void Spawn(Engine::Vector2 position, Engine::Vector2 direction, Engine::Vector2 landingPosition);
    // Takes the mine away at once.
    void Clear();
    // The quadratic curve through p1, bent toward `key`, ending at p2, at t clamped to [0, 1].
    static Engine::Vector2 EvaluateQuadratic(Engine::Vector2 p1, Engine::Vector2 key, Engine::Vector2 p2,
                                             float t);
    // The blast: it hurts a hero closer than `damageRadius`.
    void Explode();

    bool IsShaking() const { return isShaking; }
    bool IsArmed() const;

    // The hero's first touch lights the fuse.
    void OnTriggerEnter(Engine::Collider2D& other) override;
    void OnDisable() override;

private:
    std::shared_ptr<Easing::IEasingCoroutine> pending;
    std::shared_ptr<Easing::IEasingCoroutine> growth;
    bool isShaking = false;
};

// The queen wasp boss: chases the hero, dashes at him several times after a growing warning line
// (stopping where the fence would be crossed), chases again, then shoots volleys of honey mines. It
// owns its pool of mines and the mines not yet exploded, which its death takes away at once.
class QueenWaspBehavior : public BossEnemyBehavior {
public:
    static const int IS_CHARGING_HASH;
    static const int IS_SHOOTING_HASH;
    static constexpr int MINES_POOL_SIZE = 10;
    // Game seconds a volley waits for its shots before it ends anyway (an animation that sends
    // fewer shots never freezes the wasp).
    static constexpr float VOLLEY_TIMEOUT = 4;

    // Design-time tuning and references, set by the wasp's template.
    Engine::Vector2 fenceOffset{0.5f, 0.5f};
    Engine::Ref<Engine::SpriteRenderer> chargeSprite;
    float chargeSpriteDistance = 5;
    float chargeWarningDuration = 1;
    float chargeMovementDuration = 0.6f;
    float chargeMovementSpeed = 10;
    int32_t chargesCount = 3;
    Engine::Ref<Engine::ParticleSystem> shootParticle;
    int32_t minesAmount = 3;
    int32_t attacksCount = 2;
    float timeBetweenAttacks = 1;
    Engine::Template mineTemplate;
    Engine::Ref<Engine::GameObject> mineSpawnPosition;
    float mineDamageMultiplier = 1;
    float followingPlayerDuration = 3;

    int32_t placedMines = 0;

    // Shoots one mine; nothing unless the wasp is alive.
    void Shoot();
    void OnMineExploded(HoneyMineBehavior& mine);

    const std::vector<Engine::Ref<HoneyMineBehavior>>& ActiveMines() const { return activeMines; }
    Pool::PoolComponent<HoneyMineBehavior>* MinesPool() const { return minesPool.get(); }

    // The steps of its attack routine.
    Engine::Routine MoveToPlayer();
    Engine::Routine Charge();
    Engine::Routine PlaceMines();

    void OnCreate() override;
    void OnDestroy() override;

protected:
    Engine::Routine BossRoutine() override;
    void ClearMinions() override;

private:
    void Face(Engine::Vector2 direction);
    void DrawWarning(Engine::Vector2 direction, float length);

    std::unique_ptr<Pool::PoolComponent<HoneyMineBehavior>> minesPool;
    std::vector<Engine::Ref<HoneyMineBehavior>> activeMines;
};

// Sits on the wasp's animated child and forwards the shooting animation's "Shoot".
class QueenWaspEventsHandler : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<QueenWaspBehavior> queenWasp;
    void OnCreate() override;
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

} // namespace Quellhorn::Core::Enemy
