#pragma once

#include "enemies/bosses/BossType.h"
#include "enemies/enemy/EnemyType.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class TimelinePlayer;
}

namespace Quellhorn::Core {
class StageSave;
namespace Pool {
template <class T> class PoolComponent;
}
namespace UI {
class ScalingLabelBehavior;
}
} // namespace Quellhorn::Core

namespace Quellhorn::Core::Enemy {

class EnemyBehavior;
class EnemyListener;
struct BossfightData;
struct BossfightDatabase;
class RushSpawn;
struct EnemiesDatabase;
struct EnemyData;
struct EnemyDropData;
struct WaveOverride;

// The run scene's owner of every live enemy. It builds one pool per enemy kind of the stage's
// timeline, places the enemies the wave clips ask for around or outside the view (and lines
// rushers up across it) without ever exceeding the live cap, moves enemies the hero has left far
// behind to a point ahead of him, rolls each dead enemy's drops and keeps the run's kill counter
// in the "Stage" record. Abilities ask it for the nearest enemy, a random visible one and those
// in a radius, because it alone holds the list of the living. That list is kept in spawn order
// but a death moves the last entry into the gap, so its order changes with every death. Its
// per-frame step runs before the enemies' and the hero's own.
class EnemiesSpawner : public Engine::Component {
public:
    // Runs before the enemies and the hero, which have the default order.
    static constexpr int ExecutionOrder = -10;
    // Copies made for a kind asked for without a pool of its own (one the timeline never named).
    static constexpr int ON_DEMAND_POOL_SIZE = 10;
    // Most copies made up front for one kind; pools grow past it on demand.
    static constexpr int MAX_POOL_SIZE = 100;
    // Copies a kind's pool makes at once when all are out (an eighth of the pool once that is
    // more), so a crowd edging to new peaks builds enemies a few times, not every few frames.
    static constexpr int POOL_GROWTH = 8;
    // Tries at a random place before a spawn walks its last try in toward the hero.
    static constexpr int POSITION_TRIES = 10;

    // Design-time: the enemy kinds; must outlive the run.
    std::shared_ptr<const EnemiesDatabase> database;
    // Design-time: the bosses; must outlive the run. May stay empty (no boss can be made).
    std::shared_ptr<const BossfightDatabase> bossfightDatabase;
    // Design-time: shows the kill counter; may stay empty.
    Engine::Ref<UI::ScalingLabelBehavior> enemiesDiedLabel;
    // Most enemies alive at a time; no more are placed until some of them die.
    int32_t enemiesCap = 3000;
    // Whether enemies left far behind the hero are moved ahead of him.
    bool isOffscreenTeleportEnabled = true;
    // Times the squared half diagonal of the view: the squared distance beyond which an enemy
    // behind the hero is moved.
    float diagonalDistanceMultiplier = 1.3f;
    // 0 to 1: an enemy is behind when its direction's dot with the hero's look is below this − 1.
    float teleportConeSize = 0.8f;
    // Above this many live enemies nobody is moved.
    int32_t enemiesTeleportCap = 200;
    // Set by the boss clip while a boss fight runs: nobody is moved then.
    bool IsBossfightActive = false;

    // Made and ended where the pooled enemy type is complete.
    EnemiesSpawner();
    ~EnemiesSpawner() override;

    // The live spawner of the run scene, or null.
    static EnemiesSpawner* Instance();

    // Becomes the instance.
    void OnCreate() override;
    // Moves enemies left far behind the hero ahead of him.
    void OnUpdate() override;
    // Gives up the instance role and lets go of the enemies' events.
    void OnDestroy() override;

    // Builds the pools of the kinds on `director`'s timeline and takes the run's kill count (0 for
    // a fresh run); called once by the run's start, after the timeline is bound.
    virtual void Init(Engine::TimelinePlayer* director);

    // Places one enemy of `type` at `point` (world units) and returns it; null at the cap or for a
    // kind the catalogue lacks. `listener` (may be null) hears its death.
    virtual EnemyBehavior* Spawn(EnemyType type, Engine::Vector2 point, EnemyListener* listener);
    // Places up to `amount` enemies of `type` around the hero (`circularSpawn`) or just outside
    // the view, stopping early at the cap; `listener` (may be null) hears their deaths. Returns
    // how many were placed.
    virtual int Spawn(EnemyType type, std::shared_ptr<const WaveOverride> waveOverride, bool circularSpawn,
                      int amount, EnemyListener* listener);
    // Lines up to `amount` rushers of `type` behind the view along `rushData`'s lanes, stopping
    // early at the cap; `listener` (may be null) hears their deaths and hides. Returns how many
    // were placed.
    virtual int SpawnRush(EnemyType type, const RushSpawn& rushData,
                          std::shared_ptr<const WaveOverride> waveOverride, bool circularSpawn, int amount,
                          EnemyListener* listener);
    // The view's corner behind a rush running along `direction`.
    virtual Engine::Vector2 GetRushCorner(Engine::Vector2 direction) const;

    // The live enemy nearest to `point` in the plane (the first found on a tie), or null.
    virtual EnemyBehavior* GetClosestEnemy(Engine::Vector2 point);
    // A live enemy a camera sees, or null when none is seen.
    virtual EnemyBehavior* GetRandomVisibleEnemy();
    // Every live enemy within `radius` of `point` in the plane, in list order; the caller owns it.
    virtual std::vector<EnemyBehavior*> GetEnemiesInRadius(Engine::Vector2 point, float radius);
    // Kills every live enemy at once, without drops; each still counts as killed.
    virtual void KillEveryEnemy();
    // Deals `damage` health points to every live enemy but bosses; those it kills drop and count.
    virtual void DealDamageToAllEnemies(float damage);

    // Makes a fresh boss of `bossType` at `point` (world units), marks it a boss and plays it; the
    // spawner hears its death first (its rewards), then `onBossDied` (may be null). Null, logged,
    // when the catalogue has no boss object of that type.
    virtual EnemyBehavior* SpawnBoss(BossType bossType, Engine::Vector2 point, EnemyListener* onBossDied);
    // The catalogue's record of `bossType`, or null.
    virtual const BossfightData* GetBossData(BossType bossType) const;

    // The number of listed enemies; one whose object was destroyed outright stays counted until
    // the next nearest-enemy query drops it.
    int AliveCount() const { return static_cast<int>(enemies.size()); }
    // The live enemy at `index` of the list, or null when it is gone.
    EnemyBehavior* EnemyAt(int index) const;
    // Enemies killed in this run, a resumed run's earlier kills included.
    int32_t EnemiesDiedCounter() const { return enemiesDiedCounter; }
    // The pool of `type`, or null before one was made.
    Pool::PoolComponent<EnemyBehavior>* GetPool(EnemyType type) const;

protected:
    // The spawner's own handlers, subscribed to every enemy it places.
    virtual void OnEnemyDied(EnemyBehavior& enemy);
    virtual void OnEnemyHidden(EnemyBehavior& enemy);
    // A boss died: the talent points of the run's tier, its rewards (a chest when asked and
    // abilities remain, a magnet, food) and the kill counter.
    virtual void OnBossDied(EnemyBehavior& boss);
    // Whether an enemy may be put at `point`: the stage field's answer (a boss arena's fence
    // counts with `withFence`), or true in a run without a field.
    virtual bool IsPositionAllowed(Engine::Vector2 point, bool withFence) const;
    // Where a wave enemy goes when no try found a place: a point on the field's border, or the
    // origin without a field.
    virtual Engine::Vector2 GetFallbackPosition() const;

private:
    struct Entry {
        Engine::Ref<EnemyBehavior> ref;
        EnemyBehavior* raw;
    };

    Pool::PoolComponent<EnemyBehavior>* MakePool(EnemyType type, int size);
    EnemyBehavior* TakeFromPool(EnemyType type, const EnemyData*& data);
    Engine::Vector3 FindWavePosition(bool circularSpawn, int amount) const;
    void Track(EnemyBehavior& enemy, EnemyListener* listener, bool rush);
    void Untrack(EnemyBehavior& enemy);
    void RemoveAt(size_t index);
    void RollDrops(const std::vector<EnemyDropData>& drops, Engine::Vector3 position) const;
    void CountKills(int kills);
    void TeleportStep();

    // Where `enemy` sits in `enemies`, read from the place it keeps (`EnemyBehavior::SpawnerSlot`)
    // and checked against the list, so a death neither searches nor hashes; `NotListed` when absent.
    static constexpr size_t NotListed = static_cast<size_t>(-1);
    size_t SlotOf(const EnemyBehavior& enemy) const;
    void List(EnemyBehavior& enemy);

    std::vector<Entry> enemies;
    std::map<EnemyType, std::unique_ptr<Pool::PoolComponent<EnemyBehavior>>> enemyPools;
    std::map<EnemyType, const EnemyData*> enemyDataDictionary;
    int32_t enemiesDiedCounter = 0;
    std::shared_ptr<StageSave> stageSave;
};

} // namespace Quellhorn::Core::Enemy
