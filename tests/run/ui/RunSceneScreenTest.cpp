/*
 * Loads the run scene from a prepared stage record and checks what its screen shows against the
 * run's own state. The starting weapon is taken first, then 2.5 s of frames pass and the level
 * label, the timer and the saved time are compared. After that, gems worth one level are dropped
 * and the pause button is pressed.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Label.h"
#include "run/drops/DropBehavior.h"
#include "run/drops/DropManager.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/GameScreenBehavior.h"
#include "run/ui/UITimer.h"
#include "tests/support/GameScenesTest.h"
#include "tests/support/WeaponChoice.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Quellhorn;
using namespace Quellhorn::Core;

namespace {

class RunSceneScreenTest : public Testing::GameScenesTest {
protected:
    // Keeps the platform's missing-device messages out of the test output.
    Engine::LogCapture log;
};

TEST_F(RunSceneScreenTest, TheRunSceneShowsLevelAndTimeAndAGemRaisesTheLevel) {
    StageSave& record = *GameController::SaveManager()->GetSave<StageSave>(StageSave::SAVE_NAME);
    record.SetResetStageData(true);
    record.SetIsPlaying(true);
    GameController::LoadStage();
    ASSERT_TRUE(StepUntilReady());
    Engine::Time::SetTimeScale(1);
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { Step(); })) << "the starting weapon";

    GameScreenBehavior* screen = StageController::GameScreen();
    ExperienceManager* experience = StageController::ExperienceManager();
    DropManager* drops = StageController::DropManager();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(experience, nullptr);
    ASSERT_NE(drops, nullptr);
    EXPECT_TRUE(screen->IsShown());

    // Into the middle of a second: the timer reads the director in the frame update, before the
    // timeline advances, so it shows a second's change one frame late.
    Steps(75, 1.0 / 30);
    auto* level = screen->gameObject().transform().FindDescendant("Level");
    auto* timer = Engine::FindObjectOfType<UITimer>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(level->gameObject().GetComponent<Engine::Label>()->text(), "LVL 1");
    const double time = StageController::Director()->time();
    ASSERT_GT(time, 1);
    EXPECT_EQ(timer->timerText->text(), UITimer::Format(time));
    // The saved time may trail the start of the second by one frame of 0.033 s, which the
    // tolerance of 0.05 allows. With the director at 2.5 s, a record of 2.0 to 2.05 passes.
    EXPECT_NEAR(record.time, std::floor(time), 0.05) << "written as the last whole second began";

    const Engine::Vector2 center = PlayerBehavior::CenterPosition();
    const float needed = experience->TargetXP();
    // One gem is dropped for each point needed, rounded up: a target of 5 gives five gems.
    for (float got = 0; got < needed; got += 1)
        drops->Drop(Drop::DropType::SmallGem, {center.x, center.y, 0});
    Steps(30, 1.0 / 30);
    EXPECT_EQ(experience->Level(), 1);
    // Level() counts from 0 and the label from 1, so level 1 reads "LVL 2", while the record keeps
    // the 1.
    EXPECT_EQ(level->gameObject().GetComponent<Engine::Label>()->text(), "LVL 2");
    EXPECT_EQ(record.xpLevel, 1);

    screen->OnPauseButtonClicked();
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "the screen's button opens the run's pause window";
    Engine::Time::SetTimeScale(1);
}

} // namespace
