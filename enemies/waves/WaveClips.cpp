/*
 * Turns the records of wave clips into running behaviours that ask for enemies. A record's Visit
 * reads and limits its settings, and CreateBehaviour hands them to Burst, Stream or Maintain,
 * where plain and rush waves differ only in the lanes passed along. OnPlayStarted then resets the
 * behaviour's state, and OnFrame compares it with the clip time or the count of living enemies and
 * spawns through WaveBehavior::Spawn. OnPlayStarted has to run first, because OnFrame relies on
 * what it sets.
 */
#include "enemies/waves/WaveClips.h"

#include "enemies/spawner/EnemiesSpawner.h"
#include "run/stage/StageController.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Enemy {

namespace {

void AtLeast(int32_t& value, int32_t least) {
    value = std::max(value, least);
}

// NaN isn't below 0 and passes unchanged; RateFault is what turns it down.
void AtLeastZero(float& value) {
    if (value < 0)
        value = 0;
}

// Half of all the enemies a stream brings over `duration` seconds, truncated.
int StreamEstimate(double duration, float perSecond) {
    // 30 seconds at 1.5 per second make 45 enemies, and half of that is cut to 22. The cap keeps
    // the value within the range of int, as casting a larger double is undefined.
    const double estimate = duration * perSecond * 0.5;
    return std::isfinite(estimate) ? static_cast<int>(std::min(estimate, 1e9)) : 0;
}

const char* RateFault(float perSecond) {
    // The interval between two enemies is 1 / rate.
    return perSecond > 0 && std::isfinite(perSecond) ? nullptr : "continuousSpawnPerSecond";
}

// Copies what every wave behaviour shares out of its clip's record.
template <class B> std::unique_ptr<B> MakeBehaviour(const WaveAsset& asset, int count) {
    auto behaviour = std::make_unique<B>();
    behaviour->EnemyType = asset.enemyType;
    behaviour->EnemiesCount = count;
    // Copied once per behaviour into shared ownership, so whoever holds the pointer keeps the
    // override alive after the behaviour ends.
    behaviour->WaveOverride = std::make_shared<const WaveOverride>(asset.waveOverride);
    behaviour->CircularSpawn = asset.circularSpawn;
    return behaviour;
}

std::unique_ptr<Engine::TimelineClipBehaviour> Burst(const WaveAsset& asset, int count, int bursts,
                                                     const RushSpawn* rush) {
    auto behaviour = MakeBehaviour<BurstWaveBehavior>(asset, count);
    behaviour->BurstCount = bursts;
    // Without lanes the optional stays empty, and that makes WaveBehavior::Spawn ask for plain
    // enemies. Lanes are copied, so the behaviour keeps no pointer into the record.
    if (rush)
        behaviour->RushSpawnData = *rush;
    return behaviour;
}

std::unique_ptr<Engine::TimelineClipBehaviour> Stream(const WaveAsset& asset, float perSecond,
                                                      const RushSpawn* rush) {
    auto behaviour = MakeBehaviour<ContinuousWaveBehavior>(asset, 0);
    behaviour->ContinuousSpawnPerSecond = perSecond;
    if (rush)
        behaviour->RushSpawnData = *rush;
    return behaviour;
}

std::unique_ptr<Engine::TimelineClipBehaviour> Maintain(const WaveAsset& asset, int count,
                                                        const RushSpawn* rush) {
    auto behaviour = MakeBehaviour<MaintainWaveBehavior>(asset, count);
    if (rush)
        behaviour->RushSpawnData = *rush;
    return behaviour;
}

} // namespace

int WaveBehavior::Spawn(int amount, EnemyListener* listener) const {
    EnemiesSpawner* spawner = StageController::EnemiesSpawner();
    // A group of 0, which a BurstWave record may hold, ends here without reaching the spawner.
    if (!spawner || amount <= 0)
        return 0;
    if (RushSpawnData)
        return spawner->SpawnRush(EnemyType, *RushSpawnData, WaveOverride, CircularSpawn, amount, listener);
    return spawner->Spawn(EnemyType, WaveOverride, CircularSpawn, amount, listener);
}

void BurstWaveBehavior::OnPlayStarted(const Engine::ClipFrame& frame) {
    burstData.clear();
    // A clip of 12 seconds with 3 bursts gets the moments 0, 4 and 8. With a BurstCount of 0 the
    // loop never starts, so nothing is divided by 0.
    for (int i = 0; i < BurstCount; ++i)
        burstData.push_back({static_cast<float>(frame.duration / BurstCount * i), EnemiesCount});
}

void BurstWaveBehavior::OnFrame(const Engine::ClipFrame& frame) {
    // The moments ascend, so looking at the front is enough. If play starts at second 9 with
    // moments 0, 4 and 8, all three groups come in that one frame.
    while (!burstData.empty() && burstData.front().time < frame.time) {
        const int count = burstData.front().count;
        // The count is copied before the erase destroys its entry. The group is used up however
        // many enemies the spawner places.
        burstData.erase(burstData.begin());
        Spawn(count, nullptr);
    }
}

void ContinuousWaveBehavior::OnPlayStarted(const Engine::ClipFrame&) {
    spawnRate = 1.0 / ContinuousSpawnPerSecond;
    // Starting one interval early makes the first enemy due as soon as the clip time passes 0: at
    // 2 per second the interval is 0.5, and at 0.1 seconds one whole interval has gone by since
    // -0.5.
    lastSpawnTime = -spawnRate;
}

void ContinuousWaveBehavior::OnFrame(const Engine::ClipFrame& frame) {
    if (!(spawnRate > 0) || !std::isfinite(spawnRate))
        return;
    // The largest k with lastSpawnTime + k * spawnRate < t; the division only guesses it, and the
    // strict test settles the rounding at an interval's exact end.
    double k = std::floor((frame.time - lastSpawnTime) / spawnRate);
    // With an interval of 0.5 and a last time of 0, a frame at exactly 1.0 guesses 2, but 1.0
    // isn't below 1.0, so k drops to 1 and the second enemy waits for a later frame.
    while (k > 0 && !(lastSpawnTime + k * spawnRate < frame.time))
        --k;
    if (!(k >= 1))
        return;
    // Advances by whole intervals rather than to the frame's time, so the remainder isn't lost:
    // from 0 with an interval of 0.5, a frame at 1.2 brings 2 enemies and leaves 0.2 seconds
    // towards the next.
    lastSpawnTime += k * spawnRate;
    // The cap keeps the cast within int; the schedule has already moved on by the full k.
    Spawn(static_cast<int>(std::min(k, 1e6)), nullptr);
}

void MaintainWaveBehavior::OnPlayStarted(const Engine::ClipFrame&) {
    keepAliveCount = EnemiesCount;
    aliveEnemiesCounter = 0;
}

void MaintainWaveBehavior::OnFrame(const Engine::ClipFrame&) {
    if (aliveEnemiesCounter >= keepAliveCount)
        return;
    Spawn(keepAliveCount - aliveEnemiesCounter, this);
    // Set to the full count whatever Spawn returned, so a shortfall isn't asked for again on every
    // frame. Keeping 10 with 7 counted asks for 3; one death later the count is 9 and the next
    // frame asks for 1.
    aliveEnemiesCounter = keepAliveCount;
}

void MaintainWaveBehavior::EnemyDied(EnemyBehavior&) {
    // An enemy that is hidden and later dies lowers the count only once, because EnemyListener
    // drops both subscriptions before either step runs.
    --aliveEnemiesCounter;
}

void MaintainWaveBehavior::EnemyHidden(EnemyBehavior&) {
    --aliveEnemiesCounter;
}

int BurstWave::EnemiesCount(double) const {
    // The fraction is cut off: a group of 4 gives 4.8 and so 4, a group of 7 gives 8.4 and so 8.
    return static_cast<int>(enemiesCount * 1.2);
}

void BurstWave::Visit(Engine::RecordVisitor& visitor) {
    WaveAsset::Visit(visitor);
    visitor.Field("enemiesCount", enemiesCount, Engine::Limit::CountFromOne);
    visitor.Field("burstCount", burstCount, Engine::Limit::CountFromOne);
    // Limits apply on reading only, so a visitor that doesn't read sees the fields unchanged.
    if (visitor.IsReading()) {
        AtLeast(enemiesCount, 0);
        AtLeast(burstCount, 0);
    }
}

std::unique_ptr<Engine::TimelineClipBehaviour> BurstWave::CreateBehaviour(Engine::TimelinePlayer&) {
    return refused ? nullptr : Burst(*this, enemiesCount, burstCount, nullptr);
}

int ContinuousWave::EnemiesCount(double duration) const {
    return StreamEstimate(duration, continuousSpawnPerSecond);
}

const char* ContinuousWave::Fault() const {
    return RateFault(continuousSpawnPerSecond);
}

void ContinuousWave::Visit(Engine::RecordVisitor& visitor) {
    WaveAsset::Visit(visitor);
    visitor.Field("continuousSpawnPerSecond", continuousSpawnPerSecond, Engine::Limit::Rate);
    if (visitor.IsReading())
        AtLeastZero(continuousSpawnPerSecond);
}

std::unique_ptr<Engine::TimelineClipBehaviour> ContinuousWave::CreateBehaviour(Engine::TimelinePlayer&) {
    // The rate is checked here as well as `refused`, so a rate of 0 can't reach the behaviour's 1
    // / rate even if the flag was never set.
    return refused || Fault() ? nullptr : Stream(*this, continuousSpawnPerSecond, nullptr);
}

int MaintainWave::EnemiesCount(double) const {
    return enemiesCount;
}

void MaintainWave::Visit(Engine::RecordVisitor& visitor) {
    WaveAsset::Visit(visitor);
    visitor.Field("enemiesCount", enemiesCount, Engine::Limit::CountFromOne);
    if (visitor.IsReading())
        AtLeast(enemiesCount, 0);
}

std::unique_ptr<Engine::TimelineClipBehaviour> MaintainWave::CreateBehaviour(Engine::TimelinePlayer&) {
    return refused ? nullptr : Maintain(*this, enemiesCount, nullptr);
}

void RushWave::Visit(Engine::RecordVisitor& visitor) {
    WaveAsset::Visit(visitor);
    visitor.Field("rushSpawnData", rushSpawnData);
}

int BurstRushWave::EnemiesCount(double) const {
    return enemiesCount;
}

void BurstRushWave::Visit(Engine::RecordVisitor& visitor) {
    // Goes through RushWave rather than straight to WaveAsset, or the lanes would be left out.
    RushWave::Visit(visitor);
    visitor.Field("enemiesCount", enemiesCount, Engine::Limit::CountFromOne);
    visitor.Field("burstCount", burstCount, Engine::Limit::CountFromOne);
    if (visitor.IsReading()) {
        // The floor is 1 here, where BurstWave takes 0, so a record that holds 0 groups of 0 still
        // asks for one rusher.
        AtLeast(enemiesCount, 1);
        AtLeast(burstCount, 1);
    }
}

std::unique_ptr<Engine::TimelineClipBehaviour> BurstRushWave::CreateBehaviour(Engine::TimelinePlayer&) {
    return refused ? nullptr : Burst(*this, enemiesCount, burstCount, &rushSpawnData);
}

int ContinuousRushWave::EnemiesCount(double duration) const {
    return StreamEstimate(duration, continuousSpawnPerSecond);
}

const char* ContinuousRushWave::Fault() const {
    return RateFault(continuousSpawnPerSecond);
}

void ContinuousRushWave::Visit(Engine::RecordVisitor& visitor) {
    RushWave::Visit(visitor);
    visitor.Field("continuousSpawnPerSecond", continuousSpawnPerSecond, Engine::Limit::Rate);
    if (visitor.IsReading())
        AtLeastZero(continuousSpawnPerSecond);
}

std::unique_ptr<Engine::TimelineClipBehaviour> ContinuousRushWave::CreateBehaviour(Engine::TimelinePlayer&) {
    // The pointer to the lanes is needed only during this call, as Stream copies them.
    return refused || Fault() ? nullptr : Stream(*this, continuousSpawnPerSecond, &rushSpawnData);
}

int MaintainRushWave::EnemiesCount(double) const {
    return enemiesCount;
}

void MaintainRushWave::Visit(Engine::RecordVisitor& visitor) {
    RushWave::Visit(visitor);
    visitor.Field("enemiesCount", enemiesCount, Engine::Limit::Count);
    // A population of 0 is allowed: the count of 0 already meets it, so OnFrame asks for nothing.
    if (visitor.IsReading())
        AtLeast(enemiesCount, 0);
}

std::unique_ptr<Engine::TimelineClipBehaviour> MaintainRushWave::CreateBehaviour(Engine::TimelinePlayer&) {
    return refused ? nullptr : Maintain(*this, enemiesCount, &rushSpawnData);
}

} // namespace Quellhorn::Core::Enemy
