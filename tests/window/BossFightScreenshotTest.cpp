// A boss fight in a real window (a virtual X server on machines without a display): the first
// stage's run played into its mask fight, and the window's picture taken with the arena's fence,
// the mask and its health bar on show.

#include "enemies/bosses/Boss.h"
#include "enemies/bosses/BossBehavior.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/render/Screen.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/BossfightHealthbarBehavior.h"
#include "run/ui/GameScreenBehavior.h"
#include "tests/support/WeaponChoice.h"
#include "tests/support/WindowGameTest.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

class BossFightScreenshotTest : public WindowGameTest {
protected:
    // One frame, a level-up offer taken so that time runs on.
    void Play() {
        if (auto* window = AbilitiesWindow(); window && window->IsOpen() && !window->IsClosing())
            if (auto* card = FirstInCatalogue(*window))
                card->OnAbilitySelected();
        engine->Step(1.0 / 60);
    }
};

TEST_F(BossFightScreenshotTest, TheArenaTheMaskAndItsBarAreOnShow) {
    VirtualDevices devices;
    engine->StepFrames(5, 1.0 / 60);
    Random::InitState(21);
    auto stage = Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    stage->SetIsPlaying(true);
    stage->SetResetStageData(true);
    stage->SetTime(296);
    Core::GameController::LoadStage();
    for (int i = 0; i < 120 && UI::LoadingProgressReporter::Status() != "Ready"; ++i)
        engine->Step(1.0 / 60);
    ASSERT_TRUE(Core::StageController::IsLoaded());
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    Core::PlayerBehavior::Player()->RecalculateMaxHP(30);

    TimelinePlayer* director = Core::StageController::Director();
    Core::Enemy::BossBehavior* fight = nullptr;
    for (TimelineClip* clip : director->asset()->ClipsOf<Core::Enemy::BossTrack, Core::Enemy::Boss>())
        if (clip->start == 300)
            fight = static_cast<Core::Enemy::BossBehavior*>(director->BehaviourOf(*clip));
    ASSERT_NE(fight, nullptr);
    for (int i = 0; i < 20 * 60 && !fight->Boss(); ++i)
        Play();
    ASSERT_NE(fight->Boss(), nullptr)
        << "the mask has landed; timeline at " << director->time() << ", fight state "
        << static_cast<int>(fight->CurrentState()) << ", time scale " << Time::timeScale();
    // Into its first hands.
    for (int i = 0; i < 200; ++i)
        Play();

    Core::BossFenceBehavior* fence = Core::StageController::FieldManager()->Fence();
    ASSERT_NE(fence, nullptr);
    EXPECT_GT(fence->FenceLinks().size(), 40u);
    EXPECT_TRUE(Core::StageController::GameScreen()->bossHealthbar->gameObject().activeSelf());

    const Image picture = Picture("boss-fight.png");
    ASSERT_EQ(picture.width, Screen::width());
    // The bar's red fill near the top of the window.
    int red = 0;
    for (int x = picture.width / 4; x < picture.width * 3 / 4; x += 10)
        for (int y = 0; y < picture.height / 8; y += 4) {
            const Pixel p = picture.At(x, y);
            red += p.r > 150 && p.g < 90 && p.b < 100;
        }
    EXPECT_GT(red, 10) << "no boss bar at the top";
}

} // namespace
} // namespace Quellhorn::Testing
