#pragma once

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"
#include "tests/support/GameScenesTest.h"

#include <memory>

namespace Quellhorn::Testing {

// A fresh run of the real run scene, entered as the lobby enters it, with scripted devices. Time
// runs normally again after every test.
class RunSceneTest : public GameScenesTest {
protected:
    void SetUp() override {
        GameScenesTest::SetUp();
        devices = std::make_unique<Engine::VirtualDevices>();
        std::shared_ptr<Core::StageSave> stage =
            Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
        stage->isPlaying = true;
        stage->resetAbilities = true;
        stage->time = 0;
        if (stageIndex != 0)
            stage->SetSelectedStageId(stageIndex);
        Core::GameController::LoadStage();
        ASSERT_TRUE(StepUntilReady());
    }
    // The stage played, by its index in the stage list; a suite sets it in its constructor.
    int32_t stageIndex = 0;

    void TearDown() override {
        devices.reset();
        Engine::Time::SetTimeScale(1);
        GameScenesTest::TearDown();
    }

    // Frames of `seconds` of real time, whatever the time scale.
    void Wait(double seconds) {
        for (double waited = 0; waited < seconds - 1e-9; waited += 0.02)
            Step();
    }
    // One frame with `control` held on the scripted keyboard, then one with it let go.
    void Tap(Engine::Key control) {
        devices->keyboard.Press(control);
        Step();
        devices->keyboard.Release(control);
        Step();
    }
    static Engine::GameObject* Selected() {
        return Engine::UiSystem::Current().events().currentSelectedGameObject();
    }

    std::unique_ptr<Engine::VirtualDevices> devices;
};

} // namespace Quellhorn::Testing
