/*
 * Drives whole scene changes between lobby and run through GameController and checks what they
 * report, keep and destroy. A test starts a change with LoadStage or LoadMainMenu, steps until it
 * is ready, then compares the recorded progress lines, the loaded scenes, the gold amounts or the
 * music. Currency work is done inside the call itself, while the scenes change over the frames
 * that follow. A second fixture leaves the loading scene out of the build, and the last test
 * covers how scene names are chosen.
 */
#include "core/audio/AudioManager.h"
#include "core/currency/CurrenciesManager.h"
#include "core/save/SaveManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "tests/support/GameScenesTest.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using Core::GameController;
using Engine::SceneManager;

namespace {

class SceneFlowTest : public Testing::GameScenesTest {
protected:
    // Returns a reference out of a temporary shared pointer, so it relies on the save manager
    // holding the record. A manager must be registered, as its pointer is not checked.
    Core::StageSave& StageRecord() {
        return *GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    }
    // What the lobby's start button does before it changes scene.
    void StartFreshRun() {
        // Marks the run as fresh, which makes LoadStage erase the run's gold instead of carrying
        // it on.
        StageRecord().SetResetStageData(true);
        StageRecord().SetIsPlaying(true);
    }
    // The run's own amount with true, the banked amount with false.
    std::shared_ptr<Core::Currency::CurrencySave> Gold(bool gameplay) {
        return GameController::CurrenciesManager()->GetCurrency("gold", gameplay);
    }
};

// The lines a change begins with when the build has a loading scene. The steps rise to 0.95, with
// 0.475 as the halfway point; the change's own lines follow.
const std::vector<std::string> LOADING_SCENE_CREEP = {
    "0.000 Loading...", "0.000 Loading...", "0.000 Loading...", "0.475 Loading...", "0.950 Loading..."};

// Takes the first list by value, so appending to it leaves the shared constant untouched.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

} // namespace

TEST_F(SceneFlowTest, TheFirstStartReadsTheStageRecordAndPlaysTheMenuMusic) {
    EXPECT_TRUE(GameController::FirstTimeLoaded());
    EXPECT_TRUE(StageRecord().loadedBefore);
    EXPECT_EQ(Engine::Time::targetFrameRate(), 120);
    // The music is not there at once; it needs some frames after the start, which the steps below
    // give it.
    EXPECT_EQ(GameController::Music(), nullptr);
    Steps(12);
    ASSERT_NE(GameController::Music(), nullptr);
    EXPECT_TRUE(GameController::Music()->isPlaying());
    for (const Core::Audio::SoundContainer& sound : Core::Audio::AudioManager::Instance()->database.sounds) {
        if (sound.name == GameController::MAIN_MENU_MUSIC_NAME) {
            EXPECT_EQ(GameController::Music()->clip(), sound.audioClip.clip);
        }
    }
}

TEST_F(SceneFlowTest, StartingARunReportsEachStepInOrderAndLeavesTheRunSceneAlone) {
    StartFreshRun();
    GameController::LoadStage();
    ASSERT_TRUE(StepUntilReady());
    // Lines are recorded even when nothing changed, so the repeats count as well. Within the run
    // scene's load, 0.75 lies halfway between 0.55 and 0.95.
    EXPECT_EQ(progress.lines,
              Joined(LOADING_SCENE_CREEP, {"0.350 Preparing stage...", "0.550 Loading game...",
                                           "0.550 Starting run...", "0.550 Starting run...",
                                           "0.750 Starting run...", "0.950 Starting run...", "1.000 Ready"}));
    EXPECT_TRUE(SceneManager::IsLoaded("Game"));
    // Lobby and loading scene are both gone, and the persistent scene is not part of this count.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // The services live on in the persistent scene.
    EXPECT_NE(GameController::SaveManager(), nullptr);
    EXPECT_NE(GameController::AudioManager(), nullptr);
    EXPECT_NE(GameController::InputManager(), nullptr);
    EXPECT_NE(GameController::VibrationManager(), nullptr);
    EXPECT_NE(GameController::UpgradesManager(), nullptr);
}

TEST_F(SceneFlowTest, ReturningToTheLobbyReportsEachStepAndLeavesOneShell) {
    StartFreshRun();
    GameController::LoadStage();
    ASSERT_TRUE(StepUntilReady());
    // Drops the lines of the way in, so the comparison below sees the return alone.
    progress.lines.clear();
    GameController::LoadMainMenu();
    ASSERT_TRUE(StepUntilReady());
    // Here the lobby's load spans 0.70 to 0.95, with 0.825 halfway.
    EXPECT_EQ(progress.lines,
              Joined(LOADING_SCENE_CREEP,
                     {"0.400 Leaving stage...", "0.700 Main menu...", "0.700 Welcome back",
                      "0.700 Welcome back", "0.825 Welcome back", "0.950 Welcome back", "1.000 Ready"}));
    EXPECT_TRUE(SceneManager::IsLoaded("Main Menu"));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // One more frame before counting, so that objects on their way out are gone. One of each
    // service must remain, whatever the lobby scene built.
    Step();
    EXPECT_FALSE(GameController::FirstTimeLoaded());
    EXPECT_EQ(Engine::FindObjectsOfType<GameController>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<Core::Save::SaveManager>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<Core::Currency::CurrenciesManager>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<Core::Audio::AudioManager>().size(), 1u);
}

TEST_F(SceneFlowTest, ARetryFromTheRunSceneReplacesTheOldRun) {
    StartFreshRun();
    GameController::LoadStage();
    ASSERT_TRUE(StepUntilReady());
    // A marker in the run scene; the check below makes sure it was created there and not
    // elsewhere. The Ref reads as null once the object is destroyed, which shows that the old
    // scene was really replaced although the new one has the same name.
    Engine::Ref<Engine::GameObject> oldRun = &Engine::GameObject::Create("Old Run");
    ASSERT_EQ(&oldRun->scene(), SceneManager::GetSceneByName("Game"));
    progress.lines.clear();

    GameController::LoadStage();
    ASSERT_TRUE(StepUntilReady());
    EXPECT_FALSE(oldRun);
    EXPECT_TRUE(SceneManager::IsLoaded("Game"));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // No lobby to unload: the change goes straight on to the run scene.
    EXPECT_EQ(progress.lines,
              Joined(LOADING_SCENE_CREEP, {"0.350 Preparing stage...", "0.550 Loading game...",
                                           "0.550 Starting run...", "0.550 Starting run...",
                                           "0.750 Starting run...", "0.950 Starting run...", "1.000 Ready"}));
}

TEST_F(SceneFlowTest, RunAmountsAreErasedForAFreshRunOnlyAndBankedOnTheWayBack) {
    // Both passes deposit 50 before the run and 30 during it. A fresh run erases the 50, so the
    // bank gains 30; a continued run keeps it, so the bank gains 80.
    const struct {
        bool fresh;
        int32_t runAmountInTheRun;
    } cases[] = {{true, 0}, {false, 50}};
    for (const auto& c : cases) {
        // The second pass needs the run's amount to start at 0, which the return at the end of the
        // first pass provides.
        Gold(true)->Deposit(50);
        int32_t bank = Gold(false)->Amount();
        StageRecord().SetResetStageData(c.fresh);
        GameController::LoadStage();
        // Read before a frame has run: LoadStage erases or keeps the amount within the call and
        // leaves the bank alone.
        EXPECT_EQ(Gold(true)->Amount(), c.runAmountInTheRun) << c.fresh;
        EXPECT_EQ(Gold(false)->Amount(), bank) << c.fresh;
        ASSERT_TRUE(StepUntilReady());

        Gold(true)->Deposit(30);
        GameController::LoadMainMenu();
        EXPECT_EQ(Gold(true)->Amount(), 0) << c.fresh;
        EXPECT_EQ(Gold(false)->Amount(), bank + c.runAmountInTheRun + 30) << c.fresh;
        ASSERT_TRUE(StepUntilReady());
    }
}

TEST_F(SceneFlowTest, TheMenuMusicFadesBackInOnlyAfterAStageWithItsOwnMusic) {
    Steps(12);
    Engine::Ref<Engine::AudioSource> menuMusic = GameController::Music();
    ASSERT_TRUE(menuMusic);
    // The full volume, against which the fades below are measured.
    float menuVolume = menuMusic->volume();

    // The run scene's controller sets the stage it plays; each run here then stands for a stage of
    // another kind.
    Core::StageData plain;
    GameController::LoadStage();
    ASSERT_TRUE(StepUntilReady());
    // Set after the change is ready, since the run scene's controller would otherwise replace it
    // with its own stage.
    Core::StageController::SetStage(&plain);
    GameController::LoadMainMenu();
    ASSERT_TRUE(StepUntilReady());
    // Long enough for a fade to show if one had begun. The same source must still play at the same
    // volume.
    Steps(20);
    EXPECT_EQ(GameController::Music(), menuMusic.Get());
    EXPECT_TRUE(menuMusic->isPlaying());
    EXPECT_FLOAT_EQ(menuMusic->volume(), menuVolume);

    Core::StageData ownMusic;
    ownMusic.useCustomMusic = true;
    ownMusic.musicName = "Stage Music";
    GameController::LoadStage();
    ASSERT_TRUE(StepUntilReady());
    Core::StageController::SetStage(&ownMusic);
    GameController::LoadMainMenu();
    ASSERT_TRUE(StepUntilReady());
    Engine::Ref<Engine::AudioSource> newMusic = GameController::Music();
    ASSERT_TRUE(newMusic);
    // After a stage with its own music a second source takes over. It starts below full volume and
    // rises while the old one falls, so for a while two sources exist.
    EXPECT_NE(newMusic.Get(), menuMusic.Get());
    EXPECT_LT(newMusic->volume(), menuVolume);
    Step();
    EXPECT_GT(newMusic->volume(), 0);
    EXPECT_LT(menuMusic->volume(), menuVolume);
    // By now the fades are over: the old source is stopped at 0 and the new one is at full volume.
    Steps(20);
    EXPECT_FALSE(menuMusic->isPlaying());
    EXPECT_FLOAT_EQ(menuMusic->volume(), 0);
    EXPECT_TRUE(newMusic->isPlaying());
    EXPECT_FLOAT_EQ(newMusic->volume(), menuVolume);
}

namespace {

// A build with the lobby and the run scene but no loading scene.
class NoLoadingSceneTest : public Testing::GameScenesTest {
protected:
    void RegisterScenes() override {
        SceneManager::Register("Main Menu", &Core::BuildMainMenuScene);
        SceneManager::Register("Game", &Core::BuildGameScene);
    }
};

} // namespace

TEST_F(NoLoadingSceneTest, AChangeWithoutALoadingSceneWarnsAndGoesOn) {
    Engine::LogCapture log;
    GameController::LoadStage();
    ASSERT_TRUE(StepUntilReady());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Loading screen scene not found."));
    EXPECT_EQ(progress.lines.front(), "0.000 Loading...");
    // The second line is already the change's own first step, so the rise to 0.95 is skipped along
    // with the scene.
    EXPECT_EQ(progress.lines[1], "0.350 Preparing stage...");
    EXPECT_TRUE(SceneManager::IsLoaded("Game"));
}

TEST_F(SceneFlowTest, SceneNamesComeFromTheSettingsWhenTheBuildHasThem) {
    // Nothing is loaded here, so the name alone matters and any builder will do.
    SceneManager::Register("Lobby B", &Core::BuildGameScene);
    const struct {
        const char* configured;
        // A configured name is used if the build has that scene; an unknown or empty one falls
        // back to the default name.
        std::string used;
    } cases[] = {{"Lobby B", "Lobby B"}, {"Nowhere", "Main Menu"}, {"", "Main Menu"}};
    auto* shell = Engine::FindObjectOfType<GameController>();
    ASSERT_NE(shell, nullptr);
    for (const auto& c : cases) {
        auto settings = std::make_shared<Core::ProjectSettings>();
        settings->mainMenuSceneName = c.configured;
        shell->projectSettings = settings;
        EXPECT_EQ(GameController::GetMainMenuSceneName(), c.used) << c.configured;
    }
    shell->projectSettings = nullptr;
    EXPECT_EQ(GameController::GetGameSceneName(), "Game");
    EXPECT_EQ(GameController::GetLoadingScreenSceneName(), "Loading Screen");

    // With no scenes in the build even the default names fail, so the answer is an empty string
    // and an error in the log.
    SceneManager::ClearBuild();
    Engine::LogCapture log;
    EXPECT_EQ(GameController::GetGameSceneName(), "");
    EXPECT_EQ(GameController::GetMainMenuSceneName(), "");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Game scene not found."));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Main menu scene not found."));
}
