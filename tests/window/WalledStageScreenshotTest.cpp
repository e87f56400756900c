// Each walled stage in a real window: a run started as the lobby starts it, the hero pushed
// against a wall, and the window's picture checked: the wall's side of the picture is not the
// floor.

#include "enemies/spawner/EnemiesSpawner.h"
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
#include <string>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

// Runs three stages one after another in a single game, pushes the hero towards one side in each
// and compares two lines of pixels in the picture, one near that side and one on the open floor
// opposite. Each round returns to the main menu and waits for it, so the next stage is again
// started from the lobby.
class WalledStageScreenshotTest : public WindowGameTest {};

TEST_F(WalledStageScreenshotTest, EachWalledStageShowsItsWallBesideTheHero) {
    struct Case {
        int stage;
        Key push;
        const char* file;
    };
    const Case cases[] = {{1, Key::A, "canyon.png"}, {2, Key::W, "bridge.png"}, {3, Key::D, "arena.png"}};
    VirtualDevices devices;
    engine->StepFrames(5, 1.0 / 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto record =
            Core::GameController::SaveManager()->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
        record->SetSelectedStageId(c.stage);
        record->SetIsPlaying(true);
        record->SetResetStageData(true);
        record->SetTime(0);
        Core::GameController::LoadStage();
        // Waits for both the status and full progress, for at most 240 steps or 4 seconds of game
        // time. Running out is not an error here; the assertion below catches a stage that did not
        // load.
        for (int i = 0; i < 240 && !(UI::LoadingProgressReporter::Status() == "Ready" &&
                                     UI::LoadingProgressReporter::Progress() == 1);
             ++i)
            engine->Step(1.0 / 60);
        ASSERT_TRUE(Core::StageController::IsLoaded());
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
        // The cap is set to zero before the kill, so it is already in force when the field is
        // emptied and enemies do not get in the way of the hero or the samples.
        Core::StageController::EnemiesSpawner()->enemiesCap = 0;
        Core::StageController::EnemiesSpawner()->KillEveryEnemy();
        devices.keyboard.Press(c.push);
        // The third stage gets 420 frames, 7 seconds of walking, and the others 180 frames, 3
        // seconds.
        engine->StepFrames(c.stage == 3 ? 420 : 180, 1.0 / 60);
        devices.keyboard.Release(c.push);
        engine->StepFrames(20, 1.0 / 60);

        const Image picture = Picture(std::string("walled-") + c.file);
        ASSERT_EQ(picture.width, Screen::width());
        // A band a quarter of the picture into the wall's side against the same band on the
        // floor's side: the two differ in most places.
        const bool onX = c.push == Key::A || c.push == Key::D;
        // Left and up lead to low pixel coordinates, since row 0 is the top of the picture.
        const bool towardsLow = c.push == Key::A || c.push == Key::W;
        int differing = 0, samples = 0;
        for (int along = 20; along < (onX ? picture.height : picture.width) - 20; along += 40) {
            // The wall line lies a tenth of the picture in from the pushed side, the floor line a
            // fifth past the middle on the other side. At a width of 540, pushing left samples
            // columns 54 and 270 + 108 = 378; pushing right samples 486 and 162.
            const int wallAt = towardsLow ? (onX ? picture.width : picture.height) / 10
                                          : (onX ? picture.width : picture.height) * 9 / 10;
            const int floorAt = (onX ? picture.width : picture.height) / 2 +
                                (towardsLow ? 1 : -1) * (onX ? picture.width : picture.height) / 5;
            const Pixel wall = onX ? picture.At(wallAt, along) : picture.At(along, wallAt);
            const Pixel floor = onX ? picture.At(floorAt, along) : picture.At(along, floorAt);
            differing += SameColour(wall, floor, 10) ? 0 : 1;
            ++samples;
        }
        // With a height of 960 there are 23 samples along a side wall, so at least 12 must differ.
        EXPECT_GT(differing, samples / 2) << "no wall where the hero was pushed";
        Core::GameController::LoadMainMenu();
        for (int i = 0; i < 240 && !(UI::LoadingProgressReporter::Status() == "Ready" &&
                                     UI::LoadingProgressReporter::Progress() == 1);
             ++i)
            engine->Step(1.0 / 60);
    }
}

} // namespace
} // namespace Quellhorn::Testing
