#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "run/stage/StageController.h"
#include "run/ui/StageCompleteScreen.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using Engine::Key;

namespace {

class RunEndsOnTheStageCompleteScreenTest : public Testing::GameBuildTest {};

TEST_F(RunEndsOnTheStageCompleteScreenTest, TheTimelinesEndShowsTheSummaryAndItsButtonLeadsBackToTheMenu) {
    // The same run every time: on some draws of the shared generator something other than the
    // timeline's end stops time first (about one run in four with a clock seed).
    Engine::Random::InitState(1);
    devices = std::make_unique<Engine::VirtualDevices>();
    engine->StepFrames(10, 1.0 / 60);
    // Two seconds before the end of the first stage's timeline, inside its last boss clip: the
    // run resumes at that clip's start, half a minute before the end.
    StartRun(598);
    ASSERT_TRUE(StepUntil(&Ready));
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    ASSERT_TRUE(Core::StageController::IsLoaded());
    auto* screen = Engine::FindObjectOfType<Core::UI::StageCompleteScreen>(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->gameObject().activeSelf());

    ASSERT_NEAR(Core::StageController::Director()->time(), 570, 0.5);
    // That clip's boss fights first; it falls as soon as it lands, the only kill of the run.
    Core::Enemy::EnemiesSpawner* spawner = Core::StageController::EnemiesSpawner();
    auto boss = [spawner] {
        for (int i = 0; i < spawner->AliveCount(); ++i)
            if (Core::Enemy::EnemyBehavior* enemy = spawner->EnemyAt(i); enemy && enemy->IsBoss)
                return enemy;
        return static_cast<Core::Enemy::EnemyBehavior*>(nullptr);
    };
    ASSERT_TRUE(StepUntil([&] { return boss() != nullptr; }, 8 * 60)) << "the boss lands";
    boss()->Kill();
    ASSERT_TRUE(StepUntil([] { return Engine::Time::timeScale() == 0; }, 31 * 60)) << "the timeline's end";
    EXPECT_TRUE(screen->gameObject().activeInHierarchy());
    EXPECT_NE(screen->statsText->text().find("Kills: 1  Time: "), std::string::npos)
        << screen->statsText->text();
    // The fade runs on real time while the game's clock stands still.
    engine->StepFrames(30, 1.0 / 60);
    EXPECT_FLOAT_EQ(screen->canvasGroup->alpha(), 1);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    Engine::GameObject* selected = Engine::UiSystem::Current().events().currentSelectedGameObject();
    ASSERT_EQ(selected, &screen->button->gameObject());

    // Enter presses the selected button: the way back through the loading screen.
    devices->keyboard.Press(Key::Enter);
    engine->Step(1.0 / 60);
    devices->keyboard.Release(Key::Enter);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    ASSERT_TRUE(StepUntil(&Ready));
    EXPECT_FALSE(Core::StageController::IsLoaded());
    EXPECT_TRUE(Engine::SceneManager::IsLoaded("Main Menu"));
    EXPECT_FALSE(StageRecord()->isPlaying);
}

} // namespace
