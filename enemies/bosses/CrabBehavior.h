#pragma once

#include "core/pool/PoolComponent.h"
#include "enemies/bosses/BossEnemyBehavior.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/render/Animator.h"

#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class ParticleSystem;
class SpriteRenderer;
class Collider2D;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {

class WarningCircleBehavior;

// A rock shard of the crab's spike stars: marked on the ground by a warning circle first, then it
// bursts out and hurts the hero on touch (the hero reads `Damage`) until it is told to hide. It
// never flies. Its hide animation ends with `OnHidden`, which gives it back to its pool.
class EarthSpikeBehavior : public SimpleEnemyProjectileBehavior, public Engine::IAnimationEventReceiver {
public:
    // Game seconds of the marking circle's growth and stay, and its size across.
    static constexpr float WARNING_GROW = 0.3f;
    static constexpr float WARNING_STAY = 0.3f;
    static constexpr float WARNING_SIZE = 1;
    // The animator trigger of the hide.
    static const int HIDE_TRIGGER;

    // Design-time references; any may be empty.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SpriteRenderer> visuals;
    Engine::Ref<Engine::Collider2D> spikeCollider;
    Engine::Ref<Engine::ParticleSystem> particle;

    // Set by `Hide` until the spike has gone.
    bool isHiding = false;
    // Game seconds the spike stands before it hides itself; 0 stands until told.
    float Lifetime = 0;
    // Raised with this spike when its hide has ended.
    Engine::Event<EarthSpikeBehavior&> onHidden;

    // Marks the place and shows the spike when the mark ends.
    void Spawn(float standFor);
    // The spike bursts out: visuals and touch on, its appear animation from the start.
    void ShowVisuals();
    // Starts the hide animation.
    void Hide();
    // The hide animation has ended: back to the pool.
    void OnHidden();
    // Takes the mark and the spike away at once.
    void Clear();
    // True while its visuals and touch are on.
    bool IsShown() const;

    // The hide animation's end arrives as "OnHidden".
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
    // Stops a self-timed hide.
    void OnDisable() override;

private:
    void SetShown(bool shown);

    Engine::Ref<WarningCircleBehavior> warningCircle;
    std::shared_ptr<Easing::IEasingCoroutine> lifetimeHide;
};

// The crab boss: walks up near the hero, pounds the ground to grow stars of earth spikes from its
// claws toward him, walks again, then burrows and chases him unharmed for a while. It owns its pool
// of spikes (given back to the scene when the crab's body goes) and the spikes standing now, which
// its death takes away at once.
class CrabBehavior : public BossEnemyBehavior {
public:
    // Spikes made up front.
    static constexpr int SPIKES_POOL_SIZE = 50;
    // Degrees between the rays of a star, and the turn of each further wave.
    static constexpr float RAY_SPACING = 72;
    static constexpr float WAVE_TURN = 24;
    static constexpr int RAYS = 5;
    // World units: how far from the hero a walk should end, and the star's shortest reach.
    static constexpr float NEAR_HERO = 2;
    static constexpr float SHORTEST_STAR = 2;
    // The animator bools.
    static const int IS_BURROWED_BOOL;
    static const int IS_CHARGING_BOOL;

    // Design-time tuning and references, set by the crab's template.
    Engine::Ref<Engine::ParticleSystem> burrowingParticle, burrowingTrail, hitParticle;
    float burrowedDuration = 4;
    float burrowedMoveSpeed = 3;
    Engine::Template spikeTemplate;
    // The child from which the spike stars grow.
    Engine::Ref<Engine::GameObject> spikeStartPoint;
    float chargingWavesCount = 3;
    // World units per second of a star's growth, and game seconds between its rings; both above 0.
    float spikeSpeed = 6;
    float timeBetweenSpikes = 0.1f;
    float spikeDamage = 1;

    // True during the spike attack; only then does the claw particle play.
    bool IsHittingClaw = false;

    // The spikes standing now.
    const std::vector<Engine::Ref<EarthSpikeBehavior>>& Spikes() const { return spikes; }
    // The pool of spikes, null before creation.
    Pool::PoolComponent<EarthSpikeBehavior>* SpikesPool() const { return spikesPool.get(); }
    // The claw's hit particle, during the spike attack only.
    void PlayClawHitParticle();

    // The base creation, then the spike pool.
    void OnCreate() override;
    // The spike pool's objects go with the crab.
    void OnDestroy() override;

    // The steps of the attack routine, each run to its end before the next: a walk to near the
    // hero, a spike attack of `chargingWavesCount` stars, a burrowed chase.
    Engine::Routine Movement();
    Engine::Routine SpikesAttack();
    Engine::Routine BurrowAttack();

protected:
    Engine::Routine BossRoutine() override;
    void ClearMinions() override;

private:
    Engine::Vector2 PointNearHero() const;
    void SpawnRing(Engine::Vector3 start, Engine::Vector3 offset, float turn,
                   std::vector<Engine::Ref<EarthSpikeBehavior>>& wave);

    std::unique_ptr<Pool::PoolComponent<EarthSpikeBehavior>> spikesPool;
    std::vector<Engine::Ref<EarthSpikeBehavior>> spikes;
};

// Sits on the crab's animated child and forwards the claw animation's "ClawHit" to the crab.
class CrabEventsHandler : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<CrabBehavior> crab;

    // Finds the crab among the parents when left empty.
    void OnCreate() override;
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

} // namespace Quellhorn::Core::Enemy
