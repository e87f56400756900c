#include "core/currency/CurrenciesManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "run/shell/LoadingScreenBehavior.h"
#include "tests/support/GameBuildTest.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using Core::GameController;
using Engine::SceneManager;

namespace {

// Played as the lobby would play it: a fresh run is set up in the "Stage" record and started, the
// run writes its progress, and the player returns to the lobby.
class MenuToRunAndBackTest : public Testing::GameBuildTest {};

} // namespace

TEST_F(MenuToRunAndBackTest, ARunFromTheMenuThroughTheLoadingSceneAndBackIsSaved) {
    ASSERT_TRUE(SceneManager::IsLoaded("Main Menu"));
    engine->StepFrames(30, 1.0 / 60);
    ASSERT_NE(GameController::Music(), nullptr);
    std::shared_ptr<Core::StageSave> stage = StageRecord();
    ASSERT_TRUE(stage);
    StartRun();

    // The loading screen comes up over the lobby and shows the change.
    ASSERT_TRUE(StepUntil([] { return SceneManager::IsLoaded("Loading Screen"); }));
    EXPECT_TRUE(SceneManager::IsLoaded("Main Menu"));
    auto* screen = Engine::FindObjectOfType<UI::LoadingScreenBehavior>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->statusLabel);
    EXPECT_EQ(screen->statusLabel->text(), UI::LoadingProgressReporter::Status());

    ASSERT_TRUE(StepUntil(&Ready));
    EXPECT_TRUE(SceneManager::IsLoaded("Game"));
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    // The run plays on and writes its progress into the record, as the timer, the experience and
    // the spawner do, and collects some gold.
    engine->StepFrames(60, 1.0 / 60);
    stage->SetTime(42.5f);
    stage->SetXPLEVEL(3);
    stage->SetXP(12.5f);
    stage->SetEnemiesKilled(77);
    GameController::CurrenciesManager()->GetCurrency("gold", true)->Deposit(25);

    GameController::LoadMainMenu();
    ASSERT_TRUE(StepUntil(&Ready));
    EXPECT_TRUE(SceneManager::IsLoaded("Main Menu"));
    EXPECT_FALSE(SceneManager::IsLoaded("Game"));
    EXPECT_FALSE(GameController::FirstTimeLoaded());

    // The return to the lobby saved on the spot.
    std::unique_ptr<Core::StageSave> onDisk = StageOnDisk();
    ASSERT_TRUE(onDisk);
    EXPECT_TRUE(onDisk->isPlaying);
    EXPECT_TRUE(onDisk->resetAbilities);
    EXPECT_FLOAT_EQ(onDisk->time, 42.5f);
    EXPECT_EQ(onDisk->xpLevel, 3);
    EXPECT_FLOAT_EQ(onDisk->xp, 12.5f);
    EXPECT_EQ(onDisk->enemiesKilled, 77);
    EXPECT_TRUE(onDisk->loadedBefore);
    EXPECT_EQ(GameController::CurrenciesManager()->GetCurrency("gold", false)->Amount(), 25);

    // Quitting keeps it, and the next start reads it back.
    engine.reset();
    ASSERT_TRUE(StageOnDisk());
    EXPECT_EQ(StageOnDisk()->enemiesKilled, 77);
    engine = std::make_unique<Engine::Engine>(Engine::MakeHeadlessBackend());
    ASSERT_TRUE(engine->Start(options.scene));
    engine->Step(1.0 / 60);
    EXPECT_TRUE(GameController::FirstTimeLoaded());
    EXPECT_EQ(
        GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME)->EnemiesKilled(),
        77);
    EXPECT_EQ(GameController::CurrenciesManager()->GetCurrency("gold", false)->Amount(), 25);
}
