#pragma once

#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "run/shell/LoadingProgressReporter.h"
#include "scenes/GameScenes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SeededSave.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <string>

namespace Quellhorn::Testing {

// The game's own three scenes on a headless engine with a throwaway data folder, started on the
// main menu and past its first start pass. Scene loads take two frames to reach 0.9. Every report
// of the loading channel is written into `progress` as "0.550 Loading game...". The save starts
// with the first-run tutorial done unless the test says otherwise.
class GameScenesTest : public EngineTest {
protected:
    void SetUp() override {
        Engine::Storage::SetDataFolder(folder.Path());
        Engine::Preferences::Reload();
        if (StartWithTutorialCompleted()) {
            ASSERT_TRUE(WriteTutorialCompletedSave(folder.Path()));
        }
        RegisterScenes();
        EngineTest::SetUp();
        Start();
        Engine::SceneManager::SetLoadFrames(2);
        Step();
        UI::LoadingProgressReporter::OnProgressChanged().Add([this](float value) {
            char line[96];
            std::snprintf(line, sizeof line, "%.3f %s", value, UI::LoadingProgressReporter::Status().c_str());
            progress.Add(line);
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        UI::LoadingProgressReporter::OnProgressChanged().Clear();
        Engine::SceneManager::ClearBuild();
        Engine::Storage::SetDataFolder({});
        Engine::Preferences::Reload();
    }

    // Whether the save starts with the first-run tutorial done (a returning player), so that the
    // lobby is not covered by it; a test of the tutorial itself says no.
    virtual bool StartWithTutorialCompleted() const { return true; }

    // The scenes of the build; a test may register fewer.
    virtual void RegisterScenes() { Core::RegisterGameScenes(); }

    // Steps frames until the change under way reports "Ready" at 1, at most `limit` frames; false
    // when it never does.
    bool StepUntilReady(int limit = 40) {
        for (int i = 0; i < limit; ++i) {
            Step();
            if (UI::LoadingProgressReporter::Progress() == 1 &&
                UI::LoadingProgressReporter::Status() == "Ready")
                return true;
        }
        return false;
    }

    TempFolder folder;
    Journal progress;
};

} // namespace Quellhorn::Testing
