/*
 * Checks the static service slots of GameController and its return to the menu when no controller
 * object exists. The slot tests register components as services and read them back, covering
 * replacement, destruction, an engine restart and the refusal of a service that is not a
 * component. The last test uses a real currencies manager and a save folder to show that
 * LoadMainMenu banks and saves without a shell to change the scene.
 */
#include "run/shell/GameController.h"

#include "core/audio/AudioDatabase.h"
#include "core/currency/CurrenciesManager.h"
#include "core/input/InputAsset.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/SavedServiceTest.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace Quellhorn;
using Core::GameController;

namespace {

// A save manager that is also a component, as a slot requires. It hands out null records, so it
// serves for checking registration and nothing that reads a save.
struct FakeSave : Engine::Component, Core::Save::ISaveManager {
    using ISaveManager::GetSave;
    std::shared_ptr<Core::Save::ISave> GetSave(int32_t, Core::Save::RecordFactory) override {
        return nullptr;
    }
    std::shared_ptr<Core::Save::ISave> GetSave(std::string_view, Core::Save::RecordFactory) override {
        return nullptr;
    }
    void Save(bool) override {}
};

class GameControllerTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
    }
};

} // namespace

TEST_F(GameControllerTest, TheLastRegistrationOfEachServiceWins) {
    Engine::GameObject& object = Engine::GameObject::Create("Services");
    auto& save1 = object.AddComponent<FakeSave>();
    auto& save2 = object.AddComponent<FakeSave>();
    auto& audio = object.AddComponent<Testing::RecordingAudio>();
    auto& vibration = object.AddComponent<Testing::RecordingVibration>();
    auto& input = object.AddComponent<Testing::ScriptedInput>();
    GameController::RegisterSaveManager(&save1);
    GameController::RegisterSaveManager(&save2);
    GameController::RegisterAudioManager(&audio);
    GameController::RegisterVibrationManager(&vibration);
    GameController::RegisterInputManager(&input);
    EXPECT_EQ(GameController::SaveManager(), &save2);
    EXPECT_EQ(GameController::AudioManager(), &audio);
    EXPECT_EQ(GameController::VibrationManager(), &vibration);
    EXPECT_EQ(GameController::InputManager(), &input);

    // A destroyed service reads as none rather than as a dangling pointer.
    Engine::Destroy(save2);
    // The frame lets the destruction take effect. The slot then reads null; it does not fall back
    // to save1, which is still alive.
    Step();
    EXPECT_EQ(GameController::SaveManager(), nullptr);
    EXPECT_EQ(GameController::AudioManager(), &audio);
}

TEST_F(GameControllerTest, EveryEngineStartClearsTheSlots) {
    auto& audio = Engine::GameObject::Create("Audio").AddComponent<Testing::RecordingAudio>();
    GameController::RegisterAudioManager(&audio);
    engine.reset();
    // Called by its qualified name, so the fixture's own override with its Start() does not run a
    // second time.
    EngineTest::SetUp();
    EXPECT_EQ(GameController::AudioManager(), nullptr);
}

TEST_F(GameControllerTest, AServiceThatIsNotAComponentIsRefused) {
    auto& audio = Engine::GameObject::Create("Audio").AddComponent<Testing::RecordingAudio>();
    GameController::RegisterAudioManager(&audio);
    // A service that is not a scene component cannot be watched by a slot.
    Testing::RecordingAudioService loose;
    // In place before the refused call, so that it catches the error. The refusal leaves the
    // earlier registration standing.
    Engine::LogCapture log;
    GameController::RegisterAudioManager(&loose);
    EXPECT_EQ(GameController::AudioManager(), &audio);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "not a scene component"));
}

namespace {

class ShellessReturnTest : public Testing::SavedServiceTest {};

} // namespace

TEST_F(ShellessReturnTest, ReturningWithoutAShellStillBanksTheRunAndSaves) {
    auto& currencies = AddService<Core::Currency::CurrenciesManager>(
        "Currencies", [](Core::Currency::CurrenciesManager& manager) {
            manager.database.currencies = {Core::Currency::CurrencyData{"gold", "Gold", "coin"}};
        });
    Step();
    // The flag true picks the run's amount and false the banked one. The return moves the 40 from
    // the first to the second.
    currencies.GetCurrency("gold", true)->Deposit(40);
    Engine::Scene* before = &Engine::SceneManager::GetActiveScene();
    GameController::LoadMainMenu();
    EXPECT_EQ(currencies.GetCurrency("gold", false)->Amount(), 40);
    EXPECT_EQ(currencies.GetCurrency("gold", true)->Amount(), 0);
    // No frame has run since the call, so the save must have reached the disk before LoadMainMenu
    // returned.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "game_save"));
    // Gives a scene change time to show itself; the same single scene must still be active.
    Steps(5);
    EXPECT_EQ(&Engine::SceneManager::GetActiveScene(), before);
    EXPECT_EQ(Engine::SceneManager::sceneCount(), 1);
}
