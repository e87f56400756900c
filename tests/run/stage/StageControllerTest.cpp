/*
 * Checks how a stage run starts, stops, resumes and ends, and how enemy scales follow the current
 * stage. The two plain tests call static functions of StageController directly. The fixture tests
 * put a timeline player and a controller in the scene, step the engine once so that the run
 * begins, then read the outcome from the save record, the static accessors and the global time
 * scale. What the run should resume or select has to be in the save record before StartRun. The
 * current stage and the time scale are static state that outlives a single test.
 */
#include "run/stage/StageController.h"

#include "enemies/bosses/Boss.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/characters/CharactersDatabase.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerSetup.h"
#include "run/stage/StageSave.h"
#include "run/stage/StagesDatabase.h"
#include "tests/support/SavedServiceTest.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using namespace Quellhorn::Core;

namespace {

// A timeline with one boss clip from 90 s to 120 s and, on another track, a clip of some other
// kind spanning the same seconds, which must not move the start.
Engine::TimelineAsset BossAtNinety() {
    Engine::TimelineAsset timeline;
    Engine::TimelineTrack bosses{"BossTrack", "Bosses", std::make_unique<Enemy::BossTrack>(), {}};
    // The numbers are start and length, so this clip covers 90 to 120 s and the wave clip below 80
    // to 140 s. If the wave clip counted, a saved time of 95 would give 80 instead of 90.
    bosses.clips.push_back({"Boss", 90, 30, std::make_unique<Enemy::Boss>()});
    Engine::TimelineTrack waves{"Waves", "Waves", nullptr, {}};
    waves.clips.push_back({"Wave", 80, 60, nullptr});
    // The tracks own their assets through unique_ptr, so they can only be moved into the timeline,
    // not copied.
    timeline.tracks.push_back(std::move(bosses));
    timeline.tracks.push_back(std::move(waves));
    return timeline;
}

TEST(StageControllerStartTime, MovesBackOnlyIntoABossClipThatHoldsTheSavedTime) {
    Engine::TimelineAsset timeline = BossAtNinety();
    const struct {
        float saved;
        // Both ends of the boss clip count as inside: 90 and 120 give 90, while 89.5 and 121 stay
        // as saved. The fractional value is exact in binary, so the float survives the widening to
        // double and the strict comparison holds.
        double expected;
    } cases[] = {{0, 0}, {89.5f, 89.5}, {90, 90}, {95, 90}, {120, 90}, {121, 121}, {130, 130}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StageController::StartTime(timeline, nullptr, c.saved), c.expected) << c.saved;

    // 95 lies inside the boss clip, yet it is not pulled back to 90, and the saved time of 0 has
    // no say.
    PresetData preset;
    preset.startTime = 95;
    EXPECT_DOUBLE_EQ(StageController::StartTime(timeline, &preset, 0), 95) << "a preset's time stands";
}

TEST(StageControllerScales, EnemyScalesFollowTheStageAndNeverDropBelowATenth) {
    // With no stage set, both scales fall back to 1.
    StageController::SetStage(nullptr);
    EXPECT_EQ(StageController::ScaledEnemyHp(), 1);
    EXPECT_EQ(StageController::ScaledEnemyDamage(), 1);

    StageData stage;
    stage.enemyHP = 10;
    stage.enemyDamage = 3;
    StageController::SetStage(&stage);
    EXPECT_EQ(StageController::ScaledEnemyHp(), 10);
    EXPECT_EQ(StageController::ScaledEnemyDamage(), 3);
    // A multiplier of 0.05 is raised to 0.1, so 10 * 0.1 gives 1 and not 0.5. The 2 on the next
    // line is above the floor and passes unchanged.
    EXPECT_FLOAT_EQ(10 * StageController::GetSessionMultiplier(0.05f), 1);
    EXPECT_EQ(StageController::GetSessionMultiplier(2), 2);
    // The stage is a local, so the static pointer is cleared before it goes out of scope.
    StageController::SetStage(nullptr);
}

// A run scene reduced to the controller and its timeline player, on a save service, playing the
// shipped first stage's timeline.
class StageControllerTest : public Testing::SavedServiceTest {
protected:
    void SetUp() override {
        SavedServiceTest::SetUp();
        // Victory and defeat leave the global time scale at 0, which would freeze the next test,
        // so it is reset both here and in TearDown.
        Engine::Time::SetTimeScale(1);
        stages = std::make_shared<StagesDatabase>(StagesDatabase::Load());
        // With a single stage the first and the last would be the same, and the test of a
        // selection past the list could not tell them apart.
        ASSERT_GE(stages->StagesCount(), 2);
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        SavedServiceTest::TearDown();
    }

    StageSave& Record() { return *saves->GetSave<StageSave>(StageSave::SAVE_NAME); }

    // Starts a run from whatever the record and the stages member hold at the call. The director
    // is created first because the setup callback hands it to the controller, and the step lets
    // the run begin before the test looks at it.
    StageController& StartRun() {
        director = &Engine::GameObject::Create("Director").AddComponent<Engine::TimelinePlayer>();
        auto& controller = AddService<StageController>("Stage Controller", [&](StageController& c) {
            c.database = stages;
            c.director = director;
        });
        Step();
        return controller;
    }

    // A test may swap in another database, but only before StartRun passes this pointer on.
    std::shared_ptr<StagesDatabase> stages;
    Engine::TimelinePlayer* director = nullptr;
};

TEST_F(StageControllerTest, ASavedRunResumesAtItsTimeAndEndsInVictory) {
    Record().time = 590;
    Record().isPlaying = true;
    StageController& controller = StartRun();

    EXPECT_EQ(StageController::instance(), &controller);
    EXPECT_EQ(StageController::Director(), director);
    ASSERT_NE(StageController::Stage(), nullptr);
    EXPECT_EQ(StageController::Stage()->Id(), stages->stages[0].Id());
    EXPECT_EQ(director->state(), Engine::PlayState::Playing);
    ASSERT_GT(director->duration(), 590);
    // The shipped first stage's last boss clip holds 590 s, so the run restarts that fight.
    EXPECT_LT(director->time(), 590);

    // The loop ends as soon as time stops. Its limit of 3600 steps, 60 s of play, keeps a run that
    // never reaches victory from hanging the test.
    for (int i = 0; i < 60 * 60 && Engine::Time::timeScale() > 0; ++i)
        Step(1.0 / 60);
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "victory stops time";
    EXPECT_TRUE(Record().IsStageCompleted(stages->stages[0]));
    EXPECT_FALSE(Record().isPlaying);
}

TEST_F(StageControllerTest, ASelectedStagePastTheListPlaysTheLastStageWithAWarning) {
    Record().selectedStageId = 40;
    Engine::LogCapture log;
    StartRun();
    ASSERT_NE(StageController::Stage(), nullptr);
    EXPECT_EQ(StageController::Stage()->Id(), stages->stages.back().Id());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "not in the list"));
}

TEST_F(StageControllerTest, AStageWithoutATimelineIsRefused) {
    // The edit is made on a copy, which replaces the fixture's database before StartRun hands it
    // over.
    auto broken = std::make_shared<StagesDatabase>(*stages);
    broken->stages[0].timeline.clear();
    stages = broken;
    Engine::LogCapture log;
    StartRun();
    EXPECT_NE(director->state(), Engine::PlayState::Playing);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "names no timeline"));
}

TEST_F(StageControllerTest, TheControllerIsGoneWithItsObject) {
    StageController& controller = StartRun();
    EXPECT_TRUE(StageController::IsLoaded());
    Engine::Destroy(controller.gameObject());
    // The checks wait for a step, so they don't rely on the destruction being immediate.
    Step();
    EXPECT_FALSE(StageController::IsLoaded());
    EXPECT_EQ(StageController::Director(), nullptr);
    EXPECT_NE(StageController::Stage(), nullptr) << "the stage played outlives the run";
}

TEST_F(StageControllerTest, TheHerosDefeatStopsTheRunAndTheReviveResumesIt) {
    PlayerBehavior& hero = CreatePlayer(CharactersDatabase::Load());
    Record().isPlaying = true;
    StartRun();
    // The damage is far beyond the hero's health, so a single hit is enough.
    hero.TakeDamage(1e6f);
    ASSERT_TRUE(hero.IsDying());
    // The defeat comes half a second of real time after the health ran out.
    Steps(20, 1.0 / 60);
    // 20 steps make about 0.33 s, still short of the half second. The next 20 bring it to about
    // 0.67 s, by which time the defeat has stopped time.
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    Steps(20, 1.0 / 60);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    // Like a victory, a defeat closes the saved run, but it leaves the stage uncompleted.
    EXPECT_FALSE(Record().isPlaying);
    EXPECT_FALSE(Record().IsStageCompleted(stages->stages[0]));

    // The revive has to undo each effect of the defeat: the stopped time, the closed record and
    // the dying hero.
    StageController::ResurrectPlayer();
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_TRUE(Record().isPlaying);
    EXPECT_FALSE(hero.IsDying());
}

} // namespace
