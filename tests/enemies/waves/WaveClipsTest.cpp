#include "core/pool/PoolComponent.h"
#include "core/save/NameHash.h"
#include "enemies/waves/CameraControl.h"
#include "engine/DataRecords.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/PixelPerfectCamera.h"
#include "tests/enemies/spawner/SpawnerTestFixture.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using namespace Core::Enemy;

class WaveClipsTest : public SpawnerTest {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        Random::InitState(3);
        // Nobody is moved about while the clips are counted.
        spawner->isOffscreenTeleportEnabled = false;
    }
};

// The clip-local times a behaviour is told, in seconds, and the live count expected after each.
struct Moment {
    double time;
    int alive;
};

TEST_F(WaveClipsTest, ABurstClipBringsItsGroupsJustAfterEachMomentAndNoneAtItsEnd) {
    auto& burst = AddClip<BurstWave>(AddWaveTrack(EnemyType::Bat), 0, 10);
    burst.enemiesCount = 5;
    burst.burstCount = 4;
    EXPECT_EQ(burst.EnemiesCount(10), 6);
    spawner->Init(nullptr);
    burst.enemyType = EnemyType::Bat;
    auto behaviour = burst.CreateBehaviour(*director);
    const TimelineClip& clip = timeline->tracks[0].clips[0];
    behaviour->OnPlayStarted({clip, *director, 0, 10});
    // Each group comes on the first frame past its moment (0, 2.5, 5 and 7.5 s).
    for (const Moment& m : std::vector<Moment>{
             {0, 0}, {0.001, 5}, {2.5, 5}, {2.5001, 10}, {5, 10}, {7.4, 15}, {7.6, 20}, {10, 20}}) {
        behaviour->OnFrame({clip, *director, m.time, 10});
        EXPECT_EQ(spawner->AliveCount(), m.alive) << "at " << m.time << " s";
    }
}

TEST_F(WaveClipsTest, AContinuousClipBringsOneEnemyPerIntervalAndCatchesUpAfterALongFrame) {
    auto& stream = AddClip<ContinuousWave>(AddWaveTrack(EnemyType::Bat), 0, 30);
    stream.continuousSpawnPerSecond = 2;
    EXPECT_EQ(stream.EnemiesCount(30), 30);
    EXPECT_EQ(stream.EnemiesCount(0.9), 0);
    spawner->Init(nullptr);
    auto behaviour = stream.CreateBehaviour(*director);
    const TimelineClip& clip = timeline->tracks[0].clips[0];
    behaviour->OnPlayStarted({clip, *director, 0, 30});
    // One just after 0 s, 0.5 s, 1 s, ...; the frame from 0.4 to 1.6 s brings those of 0.5, 1 and
    // 1.5 s together; exactly at an interval's end nothing comes yet.
    for (const Moment& m :
         std::vector<Moment>{{0, 0}, {0.016, 1}, {0.4, 1}, {1.6, 4}, {2, 4}, {2.0001, 5}, {3.2, 7}}) {
        behaviour->OnFrame({clip, *director, m.time, 30});
        EXPECT_EQ(spawner->AliveCount(), m.alive) << "at " << m.time << " s";
    }
}

TEST_F(WaveClipsTest, AContinuousClipOnTheTimelineKeepsPaceWithTheFrames) {
    AddClip<ContinuousWave>(AddWaveTrack(EnemyType::Bat), 0, 30).continuousSpawnPerSecond = 2;
    PlayTimeline();
    Steps(9, 0.1);
    EXPECT_EQ(spawner->AliveCount(), 2); // those of 0 and 0.5 s
    // A long frame of game time (4 times 0.3 s) brings its intervals at once.
    Time::SetTimeScale(4);
    Step(0.3);
    Time::SetTimeScale(1);
    EXPECT_EQ(spawner->AliveCount(), 5);
}

TEST_F(WaveClipsTest, AMaintainClipRefillsOnlyAsItsEnemiesDie) {
    AddClip<MaintainWave>(AddWaveTrack(EnemyType::Bat), 0, 60).enemiesCount = 20;
    spawner->enemiesCap = 12;
    PlayTimeline();
    Step(0.1);
    EXPECT_EQ(spawner->AliveCount(), 12);
    // The places the cap kept out are counted as taken; a free place alone brings nobody.
    spawner->enemiesCap = 100;
    Step(0.1);
    EXPECT_EQ(spawner->AliveCount(), 12);
    for (int i = 0; i < 3; ++i)
        spawner->EnemyAt(0)->Kill();
    EXPECT_EQ(spawner->AliveCount(), 9);
    Step(0.1);
    EXPECT_EQ(spawner->AliveCount(), 12);
    // A wave's own enemies count, not someone else's.
    spawner->Spawn(EnemyType::Bat, {1, 1}, nullptr)->Kill();
    Step(0.1);
    EXPECT_EQ(spawner->AliveCount(), 12);
}

TEST_F(WaveClipsTest, AMaintainRushReplacesRushersThatRunOffUnseen) {
    auto& rush = AddClip<MaintainRushWave>(AddWaveTrack(EnemyType::Bat), 0, 60);
    rush.enemiesCount = 4;
    PlayTimeline();
    Step(0.1);
    ASSERT_EQ(spawner->AliveCount(), 4);
    EXPECT_TRUE(spawner->EnemyAt(0)->IsRushing);
    spawner->EnemyAt(0)->Hide();
    spawner->EnemyAt(0)->Kill();
    EXPECT_EQ(spawner->AliveCount(), 2);
    Step(0.1);
    EXPECT_EQ(spawner->AliveCount(), 4);
}

TEST_F(WaveClipsTest, PlayStartedAgainInsideAClipRestartsItsSchedule) {
    Engine::TimelineTrack& track = AddWaveTrack(EnemyType::Bat);
    auto& burst = AddClip<BurstWave>(track, 0, 10);
    burst.enemiesCount = 2;
    burst.burstCount = 5; // 0, 2, 4, 6, 8 s
    AddClip<MaintainWave>(AddWaveTrack(EnemyType::Slime), 0, 10).enemiesCount = 3;
    PlayTimeline();
    StepTimelineTo(4.5);
    EXPECT_EQ(spawner->AliveCount(), 6 + 3);
    // A pause (the boss fight) and a resume: every burst that has passed comes again, and the
    // whole population comes again on top of the one still alive.
    director->Pause();
    Step(0.1);
    EXPECT_EQ(spawner->AliveCount(), 9);
    director->Resume();
    Step(0.1);
    EXPECT_EQ(spawner->AliveCount(), 9 + 6 + 3);
    // Play left for a time outside the clips and set back into them does the same.
    director->SetTime(0);
    Step(0.1);
    EXPECT_EQ(spawner->AliveCount(), 18 + 2 + 3);
}

TEST_F(WaveClipsTest, EnemiesOutlivingTheTimelinesGraphDieWithoutItsBehaviours) {
    AddClip<MaintainWave>(AddWaveTrack(EnemyType::Bat), 0, 60).enemiesCount = 5;
    PlayTimeline();
    Step(0.1);
    ASSERT_EQ(spawner->AliveCount(), 5);
    // Stopping tears the graph down while its enemies still live; they let go of its behaviour.
    director->Stop();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(spawner->EnemyAt(0)->onEnemyDied.Count(), 1);
        spawner->EnemyAt(0)->Kill();
    }
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 5);
}

TEST_F(WaveClipsTest, OverridesReachTheEnemiesOfTheirClip) {
    auto& burst = AddClip<BurstWave>(AddWaveTrack(EnemyType::Bat), 0, 10);
    burst.enemiesCount = 3;
    burst.waveOverride.useHPOverride = true;
    burst.waveOverride.hpOverride = 50;
    burst.waveOverride.useSpeedOverride = true;
    burst.waveOverride.speedOverride = 0.5f;
    burst.circularSpawn = true;
    PlayTimeline();
    Step(0.1);
    ASSERT_EQ(spawner->AliveCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EnemyBehavior* enemy = spawner->EnemyAt(i);
        EXPECT_FLOAT_EQ(enemy->MaxHP, 50);
        EXPECT_FLOAT_EQ(enemy->Speed, 0.5f);
        EXPECT_EQ(enemy->Data->type, EnemyType::Bat);
    }
}

TEST_F(WaveClipsTest, RushLanesTurnClockwiseFromTheRightAndSpreadAcrossTheirWidth) {
    RushSpawn rush;
    struct Case {
        float angle;
        Vector2 direction;
    };
    for (const Case& c : std::vector<Case>{{0, {1, 0}}, {90, {0, -1}}, {180, {-1, 0}}, {-90, {0, 1}}}) {
        rush.spawnData = {c.angle, 0.4f, 0.25f};
        Vector2 direction;
        float position = 0;
        rush.GetSpawnData(direction, position);
        EXPECT_NEAR(direction.x, c.direction.x, 1e-6f) << c.angle;
        EXPECT_NEAR(direction.y, c.direction.y, 1e-6f) << c.angle;
        EXPECT_GE(position, 0.05f);
        EXPECT_LE(position, 0.45f);
    }
    // An unknown lane type keeps the defaults.
    rush.dataType = static_cast<RushSpawn::DataType>(7);
    Vector2 direction{5, 5};
    float position = 5;
    rush.GetSpawnData(direction, position);
    EXPECT_EQ(direction, Vector2(0, -1));
    EXPECT_EQ(position, 0);
}

TEST_F(WaveClipsTest, ThePoolsAreSizedFromTheLargestEstimateOfEachKind) {
    Engine::TimelineTrack& bats = AddWaveTrack(EnemyType::Bat);
    AddClip<BurstWave>(bats, 0, 10).enemiesCount = 5;                              // 6
    AddClip<ContinuousWave>(bats, 10, 30).continuousSpawnPerSecond = 2;            // 30
    AddClip<MaintainWave>(AddWaveTrack(EnemyType::Bat), 0, 10).enemiesCount = 150; // held to 100
    AddClip<BurstWave>(AddWaveTrack(EnemyType::Slime), 100, 10).enemiesCount = 5;  // 6
    AddClip<MaintainWave>(AddWaveTrack(EnemyType::Pumpkin), 0, 10).enemiesCount = 0;
    AddWaveTrack(EnemyType::Vampire); // a track without clips
    AddWaveTrack(EnemyType::Eye);     // a kind the catalogue lacks
    log.Clear();
    director->SetAsset(timeline);
    spawner->Init(director);
    struct Case {
        EnemyType type;
        size_t size;
    };
    for (const Case& c : std::vector<Case>{{EnemyType::Bat, 100},
                                           {EnemyType::Slime, 6},
                                           {EnemyType::Pumpkin, 0},
                                           {EnemyType::Vampire, 1}}) {
        ASSERT_NE(spawner->GetPool(c.type), nullptr) << static_cast<int>(c.type);
        EXPECT_EQ(spawner->GetPool(c.type)->Entities().size(), c.size) << static_cast<int>(c.type);
    }
    EXPECT_EQ(spawner->GetPool(EnemyType::Eye), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Eye"));
    // The pools are named after the kinds.
    EXPECT_EQ(spawner->GetPool(EnemyType::Bat)->Entities()[0]->gameObject().name(), "Spawner Test Bat");
    EXPECT_TRUE(spawner->GetPool(EnemyType::Bat)->CompareHash(Core::Save::NameHash("Enemy Bat")));
}

TEST_F(WaveClipsTest, StoredClipsAreReadWithTheEditorsLimitsAndUnplayableOnesAreRefused) {
    const char* text = R"({"name": "broken", "tracks": [
        {"kind": "WaveTrack", "name": "Bats", "record": {"enemyType": 1}, "clips": [
            {"kind": "BurstWave", "start": 0, "duration": 10, "record": {"enemiesCount": -3, "burstCount": -1}},
            {"kind": "BurstRushWave", "start": 0, "duration": 10, "record": {"enemiesCount": 0, "burstCount": -2,
                "rushSpawnData": {"dataType": 1, "spawnData": {"angle": 45, "width": 0.5, "position": 0.1}}}},
            {"kind": "ContinuousWave", "start": 0, "duration": 10, "record": {"continuousSpawnPerSecond": 0}},
            {"kind": "ContinuousRushWave", "start": 0, "duration": 10, "record": {"continuousSpawnPerSecond": -4}},
            {"kind": "MaintainWave", "start": 0, "duration": 10, "record": {"enemiesCount": -1,
                "waveOverride": {"useDamageOverride": true, "damageOverride": 2}}}]},
        {"kind": "CameraTrack", "name": "Camera", "record": {}, "clips": [
            {"kind": "CameraControl", "start": 0, "duration": 0, "record": {"targetCameraSize": 6}},
            {"kind": "CameraControl", "start": 0, "duration": 5, "record": {"targetCameraSize": 0}},
            {"kind": "CameraControl", "start": 5, "duration": 5, "record": {"targetCameraSize": 6, "easingType": 26}}]}]})";
    log.Clear();
    // Counts below the editor's limits and negative rates are refused with the file and the key,
    // and keep the clip's defaults.
    EXPECT_FALSE(Json::FromText(text, *timeline, "timelines/broken.json"));
    for (const char* key :
         {"'tracks[0].clips[0].record.enemiesCount' -3", "'tracks[0].clips[0].record.burstCount' -1",
          "'tracks[0].clips[1].record.enemiesCount' 0", "'tracks[0].clips[1].record.burstCount' -2",
          "'tracks[0].clips[3].record.continuousSpawnPerSecond' -4",
          "'tracks[0].clips[4].record.enemiesCount' -1"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("timelines/broken.json: ") + key)) << key;
    EXPECT_EQ(log.Count(LogLevel::Error), 6);
    const auto& clips = timeline->tracks[0].clips;
    auto* burst = dynamic_cast<BurstWave*>(clips[0].record.get());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->enemiesCount, 1);
    EXPECT_EQ(burst->burstCount, 1);
    auto* burstRush = dynamic_cast<BurstRushWave*>(clips[1].record.get());
    ASSERT_NE(burstRush, nullptr);
    EXPECT_EQ(burstRush->enemiesCount, 1);
    EXPECT_EQ(burstRush->burstCount, 1);
    EXPECT_EQ(burstRush->rushSpawnData.dataType, RushSpawn::DataType::RandomBetweenTwo);
    EXPECT_FLOAT_EQ(burstRush->rushSpawnData.spawnData.angle, 45);
    EXPECT_FLOAT_EQ(dynamic_cast<ContinuousRushWave*>(clips[3].record.get())->continuousSpawnPerSecond, 1);
    auto* maintain = dynamic_cast<MaintainWave*>(clips[4].record.get());
    EXPECT_EQ(maintain->enemiesCount, 1);
    EXPECT_TRUE(maintain->waveOverride.useDamageOverride);
    log.Clear();

    // The stream of no rate and the two camera clips that can't ease are refused with the file
    // and the key; the sound clips are kept.
    EXPECT_EQ(RefuseUnplayableClips(*timeline, "timelines/broken.json"), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    for (const char* key : {"timelines/broken.json: tracks[0].clips[2].record.continuousSpawnPerSecond",
                            "timelines/broken.json: tracks[1].clips[0].duration",
                            "timelines/broken.json: tracks[1].clips[1].record.targetCameraSize"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, key)) << key;
    EXPECT_TRUE(dynamic_cast<WaveAsset*>(clips[2].record.get())->refused);
    EXPECT_FALSE(burst->refused);
    // A refused clip makes no behaviour and sizes no pool; playing the rest brings nobody from it.
    director->SetAsset(timeline);
    spawner->Init(director);
    director->Play();
    Steps(5, 0.1);
    // One each from the burst, the burst rush, the maintained clip and the stream rush (one a
    // second), which kept their defaults; the refused stream brings nobody.
    EXPECT_EQ(spawner->AliveCount(), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(WaveClipsTest, TheCameraClipEasesTheViewWithoutOvershootingItsTarget) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto& pixels = camera->gameObject().AddComponent<PixelPerfectCamera>();
    pixels.SetAssetsPPU(100);
    // The test reads the size the clip sets, not the one the pixel keeper would derive.
    pixels.SetEnabled(false);
    cameraManager->SetSize(HALF_HEIGHT);
    auto& clip = timeline->tracks.emplace_back();
    clip.kind = CameraTrack::KIND;
    clip.record = std::make_unique<CameraTrack>();
    Engine::TimelineClip& control = clip.clips.emplace_back();
    control.kind = CameraControl::KIND;
    control.start = 0;
    control.duration = 2;
    auto record = std::make_unique<CameraControl>();
    record->targetCameraSize = 8;
    record->easingType = Core::Easing::EasingType::BackOut; // overshoots on the way
    control.record = std::move(record);
    PlayTimeline();
    float largest = 0;
    for (int i = 0; i < 25; ++i) {
        Step(0.1);
        largest = std::max(largest, camera->orthographicSize());
        EXPECT_GE(camera->orthographicSize(), HALF_HEIGHT - 1e-5f);
    }
    EXPECT_LE(largest, 8 + 1e-5f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 8);
    // Twice the size, half the pixels per unit.
    EXPECT_FLOAT_EQ(pixels.assetsPPU(), 50);
    EXPECT_FLOAT_EQ(Core::CameraManager::BiggerSide(), 2 * 8);
}

} // namespace
} // namespace Quellhorn::Testing
