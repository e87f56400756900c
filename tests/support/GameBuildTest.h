#pragma once

#include "app/GameBuild.h"
#include "core/save/NameHash.h"
#include "core/save/SaveStream.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "engine/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/VirtualDevices.h"
#include "meta/session/GameSessionManager.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageSave.h"
#include "tests/support/SeededSave.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace Quellhorn::Testing {

// The game's own build, headless, on a fresh user folder, started on the main menu as the
// executable starts it.
class GameBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Another suite of the same program may have left its own scenes registered.
        Engine::SceneManager::ClearBuild();
        options.headless = true;
        options.userDir = folder.Path().string();
        PrepareGame(options);
        if (StartWithTutorialCompleted()) {
            ASSERT_TRUE(WriteTutorialCompletedSave(folder.Path()));
        }
        Engine::Preferences::Reload();
        engine = std::make_unique<Engine::Engine>(Engine::MakeHeadlessBackend());
        ASSERT_TRUE(engine->Start(options.scene));
    }
    // Whether the save starts with the first-run tutorial done (a returning player), so that the
    // lobby is not covered by it; a test of the tutorial itself says no.
    virtual bool StartWithTutorialCompleted() const { return true; }

    void TearDown() override {
        devices.reset();
        engine.reset();
        Engine::SceneManager::ClearBuild();
        Engine::Storage::SetDataFolder({});
        Engine::Preferences::Reload();
    }

    // Steps frames of 1/60 s until `done`, at most `limit` frames; false when it never holds.
    template <class F> bool StepUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            engine->Step(1.0 / 60);
        }
        return done();
    }
    // Whether the scene change under way has reported "Ready" at 1.
    static bool Ready() {
        return UI::LoadingProgressReporter::Progress() == 1 &&
               UI::LoadingProgressReporter::Status() == "Ready";
    }

    // The live "Stage" record.
    static std::shared_ptr<Core::StageSave> StageRecord() {
        return Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    }
    // What the lobby's start button does: a fresh campaign run on the selected stage from `time`,
    // then the change to the run scene.
    static void StartRun(float time = 0) {
        std::shared_ptr<Core::StageSave> stage = StageRecord();
        stage->SetIsPlaying(true);
        stage->SetResetStageData(true);
        stage->SetTime(time);
        stage->SetXPLEVEL(0);
        stage->SetXP(0);
        stage->SetEnemiesKilled(0);
        if (auto* session = Meta::Session::GameSessionManager::Instance())
            session->ConfigureCampaign(Meta::Session::DifficultyTier::Normal);
        Core::GameController::LoadStage();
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

    // One frame with `key` held on the scripted keyboard, then one with it let go.
    void Tap(Engine::Key key) {
        devices->keyboard.Press(key);
        engine->Step(1.0 / 60);
        devices->keyboard.Release(key);
        engine->Step(1.0 / 60);
    }

    Engine::EngineOptions options;
    TempFolder folder;
    std::unique_ptr<Engine::Engine> engine;
    // Scripted keyboard, mouse and touchscreen, connected by tests that play with them; they go
    // before the engine.
    std::unique_ptr<Engine::VirtualDevices> devices;
};

} // namespace Quellhorn::Testing
