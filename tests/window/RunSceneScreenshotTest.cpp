// The run scene in a real window (a virtual X server on machines without a display): the game's
// own build started on the main menu, a run started as the lobby starts it, the hero walked a few
// steps, and the window's picture checked: the hero in the middle, the ground everywhere else.

#include "app/GameBuild.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Storage.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/sdl/WindowBackend.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WeaponChoice.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

bool SameColour(Pixel a, Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(RunSceneScreenshotTest, TheHeroStandsOnTheFieldInTheMiddleOfTheWindow) {
    TempFolder folder;
    EngineOptions options;
    options.userDir = folder.Path().string();
    Quellhorn::PrepareGame(options);
    Preferences::Reload();
    std::string error;
    std::unique_ptr<Backend> window = MakeWindowBackend(error);
    ASSERT_TRUE(window) << "the window could not be opened: " << error;
    {
        Engine::Engine engine(std::move(window));
        ASSERT_TRUE(engine.Start());
        VirtualDevices devices;
        engine.StepFrames(5, 1.0 / 60);

        auto stage =
            Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
        stage->SetIsPlaying(true);
        stage->SetResetStageData(true);
        stage->SetTime(0);
        Core::GameController::LoadStage();
        for (int i = 0; i < 120 && UI::LoadingProgressReporter::Status() != "Ready"; ++i)
            engine.Step(1.0 / 60);
        ASSERT_TRUE(Core::StageController::IsLoaded());
        ASSERT_NE(Core::PlayerBehavior::Player(), nullptr);
        ASSERT_TRUE(Testing::TakeFirstOffer([&engine] { engine.Step(1.0 / 60); })) << "the starting weapon";
        devices.keyboard.Press(Key::D);
        engine.StepFrames(45, 1.0 / 60);
        devices.keyboard.Release(Key::D);
        engine.StepFrames(30, 1.0 / 60);
        EXPECT_GT(Core::PlayerBehavior::Player()->transform().position().x, 1);

        // Kept beside the test program, so the picture can be looked at after a run.
        const std::string path = "run-scene.png";
        ASSERT_TRUE(engine.backend().Screenshot(engine, path));
        Image picture;
        ASSERT_TRUE(LoadImageFile(path, picture));
        ASSERT_EQ(picture.width, Screen::width());
        ASSERT_EQ(picture.height, Screen::height());

        // No sampled pixel shows the camera's clear colour: the ground covers the whole view.
        const Pixel clear{24, 20, 36, 255};
        for (int y = 0; y < picture.height; y += 40)
            for (int x = 0; x < picture.width; x += 40)
                EXPECT_FALSE(SameColour(picture.At(x, y), clear, 2))
                    << "bare background at " << x << ", " << y;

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
    SceneManager::ClearBuild();
    Storage::SetDataFolder({});
    Preferences::Reload();
}

} // namespace
} // namespace Quellhorn::Testing
