// The run scene in a real window (a virtual X server on machines without a display): the game's
// own build started on the main menu, a run started as the lobby starts it, the hero walked a few
// steps, and the window's picture checked: the hero in the middle, the ground everywhere else.

#include "engine/headless/VirtualDevices.h"
#include "engine/render/Screen.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "tests/support/WeaponChoice.h"
#include "tests/support/WindowGameTest.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

class RunSceneScreenshotTest : public WindowGameTest {};

TEST_F(RunSceneScreenshotTest, TheHeroStandsOnTheFieldInTheMiddleOfTheWindow) {
    VirtualDevices devices;
    engine->StepFrames(5, 1.0 / 60);

    auto stage = Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    stage->SetIsPlaying(true);
    stage->SetResetStageData(true);
    stage->SetTime(0);
    Core::GameController::LoadStage();
    for (int i = 0; i < 120 && UI::LoadingProgressReporter::Status() != "Ready"; ++i)
        engine->Step(1.0 / 60);
    ASSERT_TRUE(Core::StageController::IsLoaded());
    ASSERT_NE(Core::PlayerBehavior::Player(), nullptr);
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    devices.keyboard.Press(Key::D);
    engine->StepFrames(45, 1.0 / 60);
    devices.keyboard.Release(Key::D);
    engine->StepFrames(30, 1.0 / 60);
    EXPECT_GT(Core::PlayerBehavior::Player()->transform().position().x, 1);

    const Image picture = Picture("run-scene.png");
    ASSERT_EQ(picture.width, Screen::width());
    ASSERT_EQ(picture.height, Screen::height());

    // No sampled pixel shows the camera's clear colour: the ground covers the whole view.
    const Pixel clear{24, 20, 36, 255};
    for (int y = 0; y < picture.height; y += 40)
        for (int x = 0; x < picture.width; x += 40)
            EXPECT_FALSE(SameColour(picture.At(x, y), clear, 2)) << "bare background at " << x << ", " << y;

    // The hero is drawn at the middle: the middle rows differ from the ground a hero's width
    // to the side in several places.
    const int cx = picture.width / 2, cy = picture.height / 2;
    int differing = 0;
    for (int dy = -30; dy <= 30; dy += 5) {
        Pixel hero = picture.At(cx, cy + dy);
        Pixel ground = picture.At(cx + 120, cy + dy);
        differing += SameColour(hero, ground, 24) ? 0 : 1;
    }
    EXPECT_GE(differing, 5) << "no hero in the middle of the window";
}

} // namespace
} // namespace Quellhorn::Testing
