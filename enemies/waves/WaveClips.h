#pragma once

#include "enemies/spawner/EnemyListener.h"
#include "enemies/waves/RushSpawn.h"
#include "enemies/waves/WaveTrack.h"
#include "engine/timeline/TimelineClipBehaviour.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quellhorn::Core::Enemy {

// The live side of a wave clip: the clip's kind, changes and spawn style, copied in when the
// graph is built, and the one call through which every kind of wave asks the spawner for
// enemies. A rush wave carries its lanes and asks for rushers instead. Each start of play inside
// the clip rebuilds its schedule from the clip-local time, so a wave resumed after a boss fight
// or in a continued run brings again what its schedule says has come by then.
class WaveBehavior : public Engine::TimelineClipBehaviour {
public:
    // The kind brought.
    Enemy::EnemyType EnemyType = Enemy::EnemyType::Pumpkin;
    // Enemies per burst, or the population kept; unused by continuous waves.
    int EnemiesCount = 0;
    // Shared by every enemy of the clip; null for none.
    std::shared_ptr<const Enemy::WaveOverride> WaveOverride;
    // Around the hero rather than just outside the view; rushes ignore it.
    bool CircularSpawn = false;
    // The lanes of a rush wave; empty for the plain kinds.
    std::optional<RushSpawn> RushSpawnData;

protected:
    // Asks the live spawner for `amount` enemies, heard by `listener` (may be null); returns how
    // many were placed (0 without a spawner).
    int Spawn(int amount, EnemyListener* listener) const;
};

// Groups of `EnemiesCount` at `BurstCount` moments evenly spread over the clip, the first just
// after its start and none at its end.
class BurstWaveBehavior : public WaveBehavior {
public:
    // Groups per clip.
    int BurstCount = 1;

    // Rebuilds the moments and counts still to come.
    void OnPlayStarted(const Engine::ClipFrame& frame) override;
    // Brings every group whose moment has passed.
    void OnFrame(const Engine::ClipFrame& frame) override;

    // Groups still to come, each a clip-local time in seconds and a count.
    struct Burst {
        float time;
        int count;
    };
    std::vector<Burst> burstData;
};

// One enemy per 1 / `ContinuousSpawnPerSecond` seconds from the clip's start; a frame that spans
// several intervals brings them together.
class ContinuousWaveBehavior : public WaveBehavior {
public:
    // Enemies per second, above 0.
    float ContinuousSpawnPerSecond = 1;

    // Restarts the schedule at the clip's start.
    void OnPlayStarted(const Engine::ClipFrame& frame) override;
    // Brings one enemy per interval passed since the last.
    void OnFrame(const Engine::ClipFrame& frame) override;

    // Seconds between two enemies, and the clip-local time of the last interval brought.
    double spawnRate = 1;
    double lastSpawnTime = -1;
};

// Keeps `EnemiesCount` of its enemies alive: whatever dies (or, for rushers, runs off unseen) is
// replaced on the next frame. Enemies the cap kept out are counted as alive all the same and come
// only as others die. It keeps listening to enemies that outlive the clip, so their deaths still
// free their places if play comes back into it.
class MaintainWaveBehavior : public WaveBehavior, public EnemyListener {
public:
    // Restarts the count: the whole population comes again on top of any still alive.
    void OnPlayStarted(const Engine::ClipFrame& frame) override;
    // Tops the population up.
    void OnFrame(const Engine::ClipFrame& frame) override;

    // The population kept; −1 until play first starts.
    int keepAliveCount = -1;
    // The enemies counted as alive.
    int aliveEnemiesCounter = 0;

protected:
    void EnemyDied(EnemyBehavior& enemy) override;
    void EnemyHidden(EnemyBehavior& enemy) override;
};

// A burst wave: `burstCount` groups of `enemiesCount` spread over the clip. Kind "BurstWave".
class BurstWave : public WaveAsset {
public:
    static constexpr const char* KIND = "BurstWave";
    // Enemies per group, and groups per clip; at least 1 as edited.
    int32_t enemiesCount = 1;
    int32_t burstCount = 1;

    // A fifth more than one group, for the group that comes while the last still lives.
    int EnemiesCount(double duration) const override;
    void Visit(Engine::RecordVisitor& visitor) override;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelinePlayer&) override;
};

// A continuous wave: `continuousSpawnPerSecond` enemies per second. Kind "ContinuousWave".
class ContinuousWave : public WaveAsset {
public:
    static constexpr const char* KIND = "ContinuousWave";
    // Enemies per second; at least 0.01 as edited; 0 or less is refused.
    float continuousSpawnPerSecond = 1;

    // Half of all the enemies the clip brings.
    int EnemiesCount(double duration) const override;
    const char* Fault() const override;
    void Visit(Engine::RecordVisitor& visitor) override;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelinePlayer&) override;
};

// A maintained population of `enemiesCount`. Kind "MaintainWave".
class MaintainWave : public WaveAsset {
public:
    static constexpr const char* KIND = "MaintainWave";
    // The population kept; at least 1 as edited.
    int32_t enemiesCount = 1;

    int EnemiesCount(double duration) const override;
    void Visit(Engine::RecordVisitor& visitor) override;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelinePlayer&) override;
};

// What every rush wave adds to its plain twin: the lanes its enemies run along.
class RushWave : public WaveAsset {
public:
    // The lanes.
    RushSpawn rushSpawnData;

    void Visit(Engine::RecordVisitor& visitor) override;
};

// Bursts of rushers. Kind "BurstRushWave".
class BurstRushWave : public RushWave {
public:
    static constexpr const char* KIND = "BurstRushWave";
    // Rushers per group, and groups per clip; values below 1 read as 1.
    int32_t enemiesCount = 1;
    int32_t burstCount = 1;

    int EnemiesCount(double duration) const override;
    void Visit(Engine::RecordVisitor& visitor) override;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelinePlayer&) override;
};

// A stream of rushers. Kind "ContinuousRushWave".
class ContinuousRushWave : public RushWave {
public:
    static constexpr const char* KIND = "ContinuousRushWave";
    // Rushers per second; 0 or less is refused.
    float continuousSpawnPerSecond = 1;

    int EnemiesCount(double duration) const override;
    const char* Fault() const override;
    void Visit(Engine::RecordVisitor& visitor) override;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelinePlayer&) override;
};

// A maintained population of rushers. Kind "MaintainRushWave".
class MaintainRushWave : public RushWave {
public:
    static constexpr const char* KIND = "MaintainRushWave";
    // The population kept.
    int32_t enemiesCount = 1;

    int EnemiesCount(double duration) const override;
    void Visit(Engine::RecordVisitor& visitor) override;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelinePlayer&) override;
};

} // namespace Quellhorn::Core::Enemy
