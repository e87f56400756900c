// The game's own build in a real window (a virtual X server on machines without a display),
// resized as a player would resize it to a phone's portrait, a short landscape window and a full
// desktop screen: at each shape the lobby, the level-up window and the failed screen show every
// button and their titles wholly inside the window, and the window's picture is written beside the
// test program (window-<screen>-<width>x<height>.png) to be looked at.

#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "engine/render/Screen.h"
#include "engine/sdl/SdlBackend.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/StageFailedScreen.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/WeaponChoice.h"
#include "tests/support/WindowGameTest.h"

#include <gtest/gtest.h>
#include <string>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

class WindowShapesScreenshotTest : public WindowGameTest {
protected:
    void Frames(double seconds) {
        for (double waited = 0; waited < seconds; waited += 1.0 / 60)
            engine->Step(1.0 / 60);
    }
    // The buttons and titles inside the window, and its picture the window's size.
    void Check(const char* name, GameObject& root, int width, int height, int buttons,
               std::initializer_list<const char*> labels) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(width) + " x " + std::to_string(height));
        ASSERT_EQ(Screen::width(), width);
        ASSERT_EQ(Screen::height(), height);
        ExpectShownButtonsInside(root, width, height, buttons, labels);
        const Image picture = Picture("window-" + std::string(name) + "-" + std::to_string(width) + "x" +
                                      std::to_string(height) + ".png");
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
    }
};

TEST_F(WindowShapesScreenshotTest, EveryScreenFitsTheWindowAtThreeShapes) {
    auto* window = dynamic_cast<SdlBackend*>(&engine->backend());
    ASSERT_NE(window, nullptr);
    engine->StepFrames(5, 1.0 / 60);
    const struct { int width, height; } shapes[] = {{360, 640}, {1000, 600}, {1920, 1080}};

    for (const auto& shape : shapes) {
        window->ResizeWindow(shape.width, shape.height);
        Frames(0.1);
        auto* lobby = FindObjectOfType<Meta::Lobby::LobbyWindowBehavior>();
        ASSERT_NE(lobby, nullptr);
        Check("lobby", lobby->gameObject(), shape.width, shape.height, 2, {"Title", "Stage Name"});
    }

    auto stage = Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    stage->SetIsPlaying(true);
    stage->SetResetStageData(true);
    stage->SetTime(0);
    Core::GameController::LoadStage();
    for (int i = 0; i < 120 && UI::LoadingProgressReporter::Status() != "Ready"; ++i)
        engine->Step(1.0 / 60);
    ASSERT_TRUE(TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    Core::ExperienceManager* experience = Core::StageController::ExperienceManager();
    experience->AddXP(experience->TargetXP());
    Frames(0.8);
    Core::Abilities::UI::AbilitiesWindowBehavior* levelUp = AbilitiesWindow();
    ASSERT_TRUE(levelUp && levelUp->IsOpen());
    for (const auto& shape : shapes) {
        window->ResizeWindow(shape.width, shape.height);
        Frames(0.1);
        Check("level-up", levelUp->gameObject(), shape.width, shape.height, 5, {"Level Up Heading"});
    }
    FirstInCatalogue(*levelUp)->OnAbilitySelected();
    Frames(0.5);

    Core::PlayerBehavior::Player()->onPlayerDied();
    Frames(0.5);
    auto* failed = FindObjectOfType<Core::UI::StageFailedScreen>();
    ASSERT_NE(failed, nullptr);
    for (const auto& shape : shapes) {
        window->ResizeWindow(shape.width, shape.height);
        Frames(0.1);
        Check("failed", failed->gameObject(), shape.width, shape.height, 3, {"Title"});
    }
}

} // namespace
} // namespace Quellhorn::Testing
