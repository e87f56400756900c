#include "app/GameBuild.h"
#include "core/currency/CurrenciesManager.h"
#include "core/save/NameHash.h"
#include "core/save/SaveStream.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "engine/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Label.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/shell/LoadingScreenBehavior.h"
#include "run/stage/StageSave.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using Core::GameController;
using Engine::SceneManager;

namespace {

// The game's own build, headless, on a fresh user folder, played as the lobby would play it: a
// fresh run is set up in the "Stage" record and started, the run writes its progress, and the
// player returns to the lobby.
class MenuToRunAndBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.headless = true;
        options.userDir = folder.Path().string();
        PrepareGame(options);
        Engine::Preferences::Reload();
        engine = std::make_unique<Engine::Engine>(Engine::MakeHeadlessBackend());
        ASSERT_TRUE(engine->Start(options.scene));
    }
    void TearDown() override {
        engine.reset();
        SceneManager::ClearBuild();
        Engine::Storage::SetDataFolder({});
        Engine::Preferences::Reload();
    }

    // Steps frames of 1/60 s until `done`, at most ten seconds' worth; false when it never holds.
    template <class F> bool StepUntil(F done) {
        for (int i = 0; i < 600; ++i) {
            if (done())
                return true;
            engine->Step(1.0 / 60);
        }
        return done();
    }
    static bool Ready() {
        return UI::LoadingProgressReporter::Progress() == 1 &&
               UI::LoadingProgressReporter::Status() == "Ready";
    }

    // The "Stage" record as the save file on disk holds it, or none.
    std::unique_ptr<Core::StageSave> StageOnDisk() {
        std::vector<uint8_t> bytes;
        if (!Engine::Storage::ReadFile(folder.Path() / "game_save", bytes))
            return nullptr;
        std::vector<Core::Save::StoredCell> cells;
        std::string error;
        if (!Core::Save::SaveStream::Read(bytes, cells, error))
            return nullptr;
        for (const Core::Save::StoredCell& cell : cells) {
            auto record = std::make_unique<Core::StageSave>();
            if (cell.hash == Core::Save::NameHash(Core::StageSave::SAVE_NAME) && cell.json &&
                Engine::Json::FromText(*cell.json, *record))
                return record;
        }
        return nullptr;
    }

    Engine::EngineOptions options;
    Testing::TempFolder folder;
    std::unique_ptr<Engine::Engine> engine;
};

} // namespace

TEST_F(MenuToRunAndBackTest, ARunFromTheMenuThroughTheLoadingSceneAndBackIsSaved) {
    ASSERT_TRUE(SceneManager::IsLoaded("Main Menu"));
    engine->StepFrames(30, 1.0 / 60);
    ASSERT_NE(GameController::Music(), nullptr);
    std::shared_ptr<Core::StageSave> stage =
        GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    ASSERT_TRUE(stage);

    // The lobby's start button.
    stage->SetIsPlaying(true);
    stage->SetResetStageData(true);
    stage->SetTime(0);
    stage->SetXPLEVEL(0);
    stage->SetXP(0);
    stage->SetEnemiesKilled(0);
    GameController::LoadStage();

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
