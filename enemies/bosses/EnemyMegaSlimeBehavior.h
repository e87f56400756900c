#pragma once

#include "core/pool/PoolComponent.h"
#include "enemies/bosses/BossEnemyBehavior.h"
#include "enemies/enemy/EnemyType.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/render/Animator.h"

#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class Collider2D;
class ParticleSystem;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {

class WarningCircleBehavior;

// One of the mega slime's swords: it rises out of view, marks the hero with a warning circle that
// trails him for two seconds, falls onto the circle and hurts on touch only in the moment after it
// lands. It neither flies nor expires on its own; its rise, fall and the end of its touch are tweens
// and a routine whose handles it keeps, so a sword taken away early never moves or hurts again.
class EnemyMegaSlimeProjectileBehavior : public SimpleEnemyProjectileBehavior {
public:
    // The animator bool of the fall.
    static const int IS_FLYING_DOWN_BOOL;
    // Game seconds of the rise, the mark's trailing, the fall, the touch, and of the sword lying
    // after its fall began.
    static constexpr float RISE = 0.3f;
    static constexpr float MARK = 2;
    static constexpr float FALL = 0.5f;
    static constexpr float HURTING = 0.3f;
    static constexpr float LYING = 2;
    // World units above the view's top from which it falls.
    static constexpr float ABOVE_VIEW = 2;

    // Design-time references; any may be empty.
    Engine::Ref<Engine::Collider2D> projectileCollider;
    Engine::Ref<Engine::GameObject> visuals;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::ParticleSystem> hitParticle;

    // Starts the rise from `position`; the direction is ignored.
    void Init(Engine::Vector2 position, Engine::Vector2 direction) override;
    // The rise has ended: out of sight, it marks the hero.
    void SwordHiddlen();
    // Takes the sword and its mark away at once.
    void Clear();
    // True while its touch hurts.
    bool IsHurting() const;
    // The mark trailing the hero or waiting for the fall, null otherwise.
    WarningCircleBehavior* WarningCircle() const { return warningCircle.Get(); }

    // A sword does not fly.
    void OnUpdate() override {}
    // Stops its tweens and routine.
    void OnDisable() override;

private:
    Engine::Routine Attack();
    void SetTouch(bool on);

    Engine::RoutineHandle attack;
    Engine::Ref<WarningCircleBehavior> warningCircle;
    std::shared_ptr<Easing::IEasingCoroutine> tween;
};

// The mega slime boss: three times it charges and lets a sword rise from each of its spawn points,
// walks toward the hero, calls slimes out of the ground behind warning circles, walks again. It owns
// its pool of swords (given back to the scene with its body), the swords in play and the circles of
// its spawn waves in progress; its death takes swords and circles away at once.
class EnemyMegaSlimeBehavior : public BossEnemyBehavior {
public:
    static const int SPAWN_TRIGGER;
    static const int CHARGE_TRIGGER;
    static constexpr int SWORDS_POOL_SIZE = 6;
    // Game seconds between the swords of one volley.
    static constexpr float SWORD_SPACING = 0.2f;
    // The inset from the fence line of the places minions come out.
    static constexpr float SPAWN_INSET = 0.5f;

    // Design-time tuning and references, set by the slime's template.
    Engine::Template swordTemplate;
    int32_t swordsWavesCount = 3;
    float durationBetweenSwordWaves = 1;
    float swordDamage = 10;
    // Children from which one sword each rises per volley.
    std::vector<Engine::Ref<Engine::GameObject>> swordSpawnPoints;
    float movingDuration = 3;
    EnemyType spawnedEnemyType = EnemyType::Slime;
    int32_t spawningWavesCount = 2;
    int32_t spawnedEnemiesCount = 3;
    float durationBetweenSpawning = 1;
    float durationBetweenWarningAndSpawning = 0.5f;
    Engine::Ref<Engine::ParticleSystem> spawningParticle;

    // Starts a volley; nothing unless the slime is alive.
    void SwordsAttack();
    // A sword in play has ended.
    void OnSwordFinished(SimpleEnemyProjectileBehavior& sword);

    // The swords in play and the circles of the spawn waves in progress.
    const std::vector<Engine::Ref<EnemyMegaSlimeProjectileBehavior>>& Swords() const { return swords; }
    const std::vector<Engine::Ref<WarningCircleBehavior>>& WarningCircles() const { return warningCircles; }
    Pool::PoolComponent<EnemyMegaSlimeProjectileBehavior>* SwordsPool() const { return swordsPool.get(); }

    // One spawn wave: circles, a pause, then a minion out of each of its own circles.
    Engine::Routine SpawnWave();

    // The base creation, then the sword pool.
    void OnCreate() override;
    // The pool's objects go with the slime.
    void OnDestroy() override;

protected:
    Engine::Routine BossRoutine() override;
    void ClearMinions() override;
    bool ClearsAfterDeath() const override { return true; }

private:
    Engine::Routine SwordVolley();

    std::unique_ptr<Pool::PoolComponent<EnemyMegaSlimeProjectileBehavior>> swordsPool;
    std::vector<Engine::Ref<EnemyMegaSlimeProjectileBehavior>> swords;
    std::vector<Engine::Ref<WarningCircleBehavior>> warningCircles;
};

// Sits on the slime's animated child and forwards the charge animation's "SwordsAttack".
class MegaSlimeEventsHandler : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<EnemyMegaSlimeBehavior> megaSlime;

    // Finds the slime among the parents when left empty.
    void OnCreate() override;
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

} // namespace Quellhorn::Core::Enemy
