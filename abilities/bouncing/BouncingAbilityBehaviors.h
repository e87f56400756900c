#pragma once

#include "abilities/AbilityBehavior.h"
#include "abilities/bouncing/BouncingAbilityData.h"
#include "abilities/bouncing/BouncingProjectiles.h"
#include "core/pool/PoolComponent.h"
#include "core/save/NameHash.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Templates.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Engine {
class CircleCollider2D;
class Collider2D;
class GameObject;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {
class Effect;
namespace Enemy {
class EnemyBehavior;
}
} // namespace Quellhorn::Core

namespace Quellhorn::Core::Abilities {

// What the rolling stone and the mace ball share: one boulder, a child of the ability's own
// object, set rolling up and to the right when the ability starts and retuned in place by every
// level. It goes with the ability's object.
template <class TData, class TLevel> class BoulderAbilityBehavior : public AbilityBehavior<TData, TLevel> {
public:
    // Design-time: the boulder.
    Engine::Ref<BoulderProjectileBehavior> boulderProjectileBehavior;

    // Applies the first level, then sets the boulder off at 45 degrees up-right and plays the
    // launch sound.
    void Init(const std::shared_ptr<AbilityData>& abilityData, int level) override;
    // Gives the boulder the level's size, damage, speed and spin where it stands.
    void SetAbilityLevel(int level) override;

protected:
    // Puts the boulder where it starts rolling; it stays where its template put it by default.
    virtual void PlaceBoulder(BoulderProjectileBehavior&) {}
    // The launch sound's hash.
    virtual int32_t LaunchSound() const = 0;
};

// The rolling stone: its boulder starts at the hero's centre.
class RollingStoneAbilityBehavior
    : public BoulderAbilityBehavior<RollingStoneAbilityData, RollingStoneAbilityLevel> {
public:
    inline static const int32_t ROLLING_STONE_LAUNCH_HASH = Save::NameHash("Rolling Stone Launch");

protected:
    void PlaceBoulder(BoulderProjectileBehavior& boulder) override;
    int32_t LaunchSound() const override { return ROLLING_STONE_LAUNCH_HASH; }
};

// The mace ball, the rolling stone's evolution: its boulder starts where the ability's template
// puts it.
class MaceBallAbilityBehavior : public BoulderAbilityBehavior<MaceBallAbilityData, MaceBallAbilityLevel> {
public:
    inline static const int32_t MACE_BALL_LAUNCH_HASH = Save::NameHash("Mace Ball Launch");

protected:
    int32_t LaunchSound() const override { return MACE_BALL_LAUNCH_HASH; }
};

// What the ice shard and the silver stakes share: a pool of shards made at creation and the list
// of live shards, each launched from the hero's centre in a uniformly random direction.
template <class TData, class TLevel> class ShardAbilityBehavior : public AbilityBehavior<TData, TLevel> {
public:
    // Copies made when the ability is created; the pool grows when all are in use.
    static constexpr int POOL_SIZE = 6;

    // Design-time: the shard's template and the name of its pool.
    Engine::Template projectileTemplate;
    std::string poolName;

    // The shard template.
    const Engine::Template& ShardProjectile() const { return projectileTemplate; }
    // The live shards in launch order.
    const std::vector<Engine::Ref<IceShardProjectileBehavior>>& Projectiles() const { return projectiles; }

    // Builds the pool.
    void OnCreate() override;

protected:
    // Launches `count` shards of the given values, listing each in the live list and in `volley`
    // when one is given.
    void Launch(int count, float size, float damage, float speed,
                std::vector<Engine::Ref<IceShardProjectileBehavior>>* volley = nullptr);
    // Deactivates every live shard and empties the list.
    void ReleaseShards();
    // Deactivates the listed shards of `volley` that are still live and drops them from the list.
    void Expire(const std::vector<Engine::Ref<IceShardProjectileBehavior>>& volley);

private:
    std::unique_ptr<Pool::PoolComponent<IceShardProjectileBehavior>> shardPool;
    std::vector<Engine::Ref<IceShardProjectileBehavior>> projectiles;
};

// The ice shard: every cooldown a volley of shards leaves the hero in random directions, from the
// pool "Ice Shard Projectiule"; the shards of one volley vanish together when its lifetime (times
// the hero's duration multiplier) ends. Every volley's lifetime timer is kept until it has run, so
// a level change or the ability's end stops them all: an old volley's timer never reaches shards
// that a newer volley took again from the pool.
class IceShardAbilityBehavior : public ShardAbilityBehavior<IceShardAbilityData, IceShardAbilityLevel> {
public:
    inline static const int32_t ICE_SHARD_LAUNCH_HASH = Save::NameHash("Ice Shard Launch");

    // Applies the level: takes back every live shard, stops every timer and the volley routine,
    // and starts volleying at once.
    void SetAbilityLevel(int level) override;
    // Stops the ability and destroys its object; the pool's copies stay in the scene, inactive.
    void Clear() override;
    // The volleys whose lifetime is still running.
    int PendingVolleyTimers() const;

private:
    void Release();
    Engine::Routine Volleys();
    Engine::Routine VolleyLifetime(std::vector<Engine::Ref<IceShardProjectileBehavior>> volley,
                                   float seconds);

    Engine::RoutineHandle volleyRoutine;
    std::vector<Engine::RoutineHandle> lifetimeTimers;
};

// The silver stakes, the ice shard's evolution: a set of stakes from the pool
// "Quick Silver Projectiule" that bounce for as long as the level lasts; each level replaces them
// with its own set launched from the hero.
class SilverStakesAbilityBehavior
    : public ShardAbilityBehavior<SilverStakesAbilityData, SilverStakesAbilityLevel> {
public:
    inline static const int32_t SILVER_STAKES_LAUNCH_HASH = Save::NameHash("Silver Stakes Launch");

    // Applies the first level and plays the launch sound.
    void Init(const std::shared_ptr<AbilityData>& abilityData, int level) override;
    // Replaces the live stakes with the level's set.
    void SetAbilityLevel(int level) override;
    // Takes back the stakes and destroys the ability's object.
    void Clear() override;
};

// What the guardian eye and the time gazer share: a circular trigger round the hero that hits
// every enemy inside once when it enters and again each time its last hit lies more than the
// level's damage cooldown (times the hero's cooldown multiplier) back, and forgets it when it
// leaves. After every frame it follows the hero's centre and takes the level's radius times the
// hero's size multiplier. Its sound plays at most once every 5 game seconds while it works.
template <class TData, class TLevel> class AuraAbilityBehavior : public AbilityBehavior<TData, TLevel> {
public:
    // Game seconds between two plays of the aura's sound.
    static constexpr float SOUND_INTERVAL = 5;

    // Design-time: the trigger and the picture (a picture of one world unit across at scale 1).
    Engine::Ref<Engine::CircleCollider2D> abilityCollider;
    Engine::Ref<Engine::GameObject> visuals;

    // Applies the first level and takes its place round the hero at once.
    void Init(const std::shared_ptr<AbilityData>& abilityData, int level) override;

    // The enemies inside now, with the game time of each one's last hit, in the order they came in.
    struct Inside {
        Engine::Ref<Enemy::EnemyBehavior> enemy;
        float lastHit = 0;
    };
    const std::vector<Inside>& Enemies() const { return enemies; }

    void OnTriggerEnter(Engine::Collider2D& other) override;
    void OnTriggerExit(Engine::Collider2D& other) override;
    // Hits again the enemies whose cooldown has run.
    void OnUpdate() override;
    // Follows the hero and takes the level's size.
    void OnLateUpdate() override;
    // Forgets every enemy inside, as if each had left.
    void OnDisable() override;

protected:
    // Hurts one enemy inside.
    virtual void Hit(Enemy::EnemyBehavior& enemy) = 0;
    // An enemy came in or left (after it was listed, before it is dropped).
    virtual void Entered(Enemy::EnemyBehavior&) {}
    virtual void Left(Enemy::EnemyBehavior&) {}
    // The sound's hash, and whether it is tested after the frame rather than after the hits.
    virtual int32_t Sound() const = 0;
    virtual bool SoundAfterFrame() const { return false; }

private:
    void Follow();
    void TrySound();

    std::vector<Inside> enemies;
    // Set while the hits are walked: an enemy that leaves (dies) then is dropped after the walk.
    bool walking = false;
    float lastTimeSound = -100;
};

// The guardian eye: its hits chill for 2 s.
class GuardianEyeAbilityBehavior
    : public AuraAbilityBehavior<GuardianEyeAbilityData, GuardianEyeAbilityLevel> {
public:
    static constexpr float CHILL_DURATION = 2;
    inline static const int32_t GUARDIAN_EYE_HASH = Save::NameHash("Guardian Eye");

protected:
    void Hit(Enemy::EnemyBehavior& enemy) override;
    int32_t Sound() const override { return GUARDIAN_EYE_HASH; }
};

// The time gazer, the guardian eye's evolution: plain hits, and every enemy inside moves at the
// level's speed factor, through one shared effect whose factor every level change retunes.
class TimeZoneAbilityBehavior : public AuraAbilityBehavior<TimeGazerAbilityData, TimeGazerAbilityLevel> {
public:
    inline static const int32_t TIME_GAZER_HASH = Save::NameHash("Time Gazer");

    TimeZoneAbilityBehavior();

    // Applies the level and retunes the slow for the enemies already inside.
    void SetAbilityLevel(int level) override;
    // The slow the enemies inside hold.
    const std::shared_ptr<Effect>& SlowDownEffect() const { return slowDownEffect; }

protected:
    void Hit(Enemy::EnemyBehavior& enemy) override;
    void Entered(Enemy::EnemyBehavior& enemy) override;
    void Left(Enemy::EnemyBehavior& enemy) override;
    int32_t Sound() const override { return TIME_GAZER_HASH; }
    bool SoundAfterFrame() const override { return true; }

private:
    std::shared_ptr<Effect> slowDownEffect;
};

} // namespace Quellhorn::Core::Abilities
