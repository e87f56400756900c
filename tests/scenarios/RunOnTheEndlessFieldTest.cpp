#include "enemies/bosses/Boss.h"
#include "enemies/bosses/BossBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/timeline/TimelinePlayer.h"
#include "meta/session/MidRunSaveController.h"
#include "run/camera/CameraManager.h"
#include "run/field/EndlessFieldBehavior.h"
#include "run/field/StageChunkBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using Core::GameController;
using Engine::Key;
using Engine::Vector2;

namespace {

// A run on the first stage from the real main menu, walked with the keyboard.
class RunOnTheEndlessFieldTest : public Testing::GameBuildTest {
protected:
    // Whether every corner and the centre of the view stand on a tile of the endless grid.
    static bool ViewCovered() {
        auto* field = dynamic_cast<Core::EndlessFieldBehavior*>(Core::StageFieldManager::Instance()->Field());
        if (!field)
            return false;
        const float left = Core::CameraManager::LeftBound(), right = Core::CameraManager::RightBound();
        const float bottom = Core::CameraManager::BottomBound(), top = Core::CameraManager::TopBound();
        const Vector2 points[] = {
            {left, bottom}, {left, top}, {right, bottom}, {right, top}, Core::CameraManager::Position()};
        for (Vector2 point : points) {
            bool onTile = false;
            for (const auto& row : field->Chunks())
                for (const auto& tile : row)
                    onTile =
                        onTile || (tile && tile->LeftBound() <= point.x && point.x <= tile->RightBound() &&
                                   tile->BottomBound() <= point.y && point.y <= tile->TopBound());
            if (!onTile)
                return false;
        }
        return true;
    }

    // Holds `keys` for `seconds` of game time, checking the view's cover once a second.
    void Walk(std::initializer_list<Key> keys, int seconds) {
        for (Key key : keys)
            devices->keyboard.Press(key);
        for (int second = 0; second < seconds; ++second) {
            engine->StepFrames(60, 1.0 / 60);
            EXPECT_TRUE(ViewCovered()) << "uncovered view at " << Core::CameraManager::Position().x << ", "
                                       << Core::CameraManager::Position().y;
        }
        for (Key key : keys)
            devices->keyboard.Release(key);
    }

    static Vector2 HeroPosition() { return Vector2(Core::PlayerBehavior::Player()->transform().position()); }
};

TEST_F(RunOnTheEndlessFieldTest, TheHeroWalksTheFieldForAMinuteAndTheTimelineEndsInVictory) {
    devices = std::make_unique<Engine::VirtualDevices>();
    engine->StepFrames(10, 1.0 / 60);
    // Resumed a minute before the end of the first stage's timeline.
    StartRun(540);
    ASSERT_TRUE(StepUntil(&Ready));
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    ASSERT_TRUE(Core::StageController::IsLoaded());
    ASSERT_NE(Core::StageController::Stage(), nullptr);
    EXPECT_EQ(Core::StageController::Stage()->Id(), "meadow");
    // The walk is about the field and the timeline's end: the hero, with only a starting weapon, is not
    // to be overrun by the stage's last waves on the way.
    ASSERT_NE(Core::StageController::EnemiesSpawner(), nullptr);
    Core::StageController::EnemiesSpawner()->enemiesCap = 0;
    Core::StageController::EnemiesSpawner()->KillEveryEnemy();
    // The minute's walk ends just as the second mid-run save would start: the victory's own save
    // must reach the file even when it follows a write still running.
    auto* saver = Engine::FindObjectOfType<Meta::Session::MidRunSaveController>();
    ASSERT_NE(saver, nullptr);
    saver->autoSaveIntervalSeconds = 45;
    Engine::TimelinePlayer* director = Core::StageController::Director();
    ASSERT_NE(director, nullptr);
    // Nor is its walk to be fenced in: the stage's last boss clip counts as fought.
    for (Engine::TimelineClip* clip : director->asset()->ClipsOf<Core::Enemy::BossTrack, Core::Enemy::Boss>())
        if (auto* fight = static_cast<Core::Enemy::BossBehavior*>(director->BehaviourOf(*clip)))
            fight->hasStarted = true;
    EXPECT_NEAR(director->time(), 540, 0.5);
    EXPECT_DOUBLE_EQ(director->duration(), 600);
    ASSERT_NE(Core::PlayerBehavior::Player(), nullptr);
    // The grid grows a row or a column per frame until it covers the view.
    EXPECT_TRUE(StepUntil(&ViewCovered, 30));

    const float speed = Core::PlayerBehavior::Player()->Speed();
    Vector2 start = HeroPosition();
    Walk({Key::D}, 20);
    EXPECT_NEAR(HeroPosition().x - start.x, 20 * speed, 0.5f) << "twenty seconds to the right";
    start = HeroPosition();
    Walk({Key::W}, 20);
    EXPECT_NEAR(HeroPosition().y - start.y, 20 * speed, 0.5f) << "twenty seconds up";
    start = HeroPosition();
    Walk({Key::A, Key::S}, 19);
    EXPECT_LT(HeroPosition().x, start.x);
    EXPECT_LT(HeroPosition().y, start.y);
    EXPECT_EQ(Engine::Time::timeScale(), 1) << "the run still plays a second before its end";

    ASSERT_TRUE(StepUntil([] { return Engine::Time::timeScale() == 0; }, 120)) << "the timeline's end";
    EXPECT_FALSE(StageRecord()->isPlaying);
    EXPECT_TRUE(StageRecord()->IsStageCompleted(*Core::StageController::Stage()));
    // The victory's save is written on a worker thread.
    ASSERT_TRUE(StepUntil([this] {
        auto onDisk = StageOnDisk();
        return onDisk && !onDisk->isPlaying;
    }));
    bool completedOnDisk = false;
    std::unique_ptr<Core::StageSave> onDisk = StageOnDisk();
    for (const Core::StageSaveData& entry : onDisk->stages)
        completedOnDisk = completedOnDisk || (entry.stageId == "meadow" && entry.isCompleted);
    EXPECT_TRUE(completedOnDisk);
}

} // namespace
