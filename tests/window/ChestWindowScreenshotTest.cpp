// The chest window in a real window (a virtual X server on machines without a display): a run
// started as the lobby starts it, a chest of each tier opened, and the window's picture taken in
// the middle of the reel, while the lines turn and the coins count.

#include "abilities/AbilityManager.h"
#include "abilities/ui/ChestLineBehavior.h"
#include "abilities/ui/ChestWindowBehavior.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/render/Screen.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/GameScreenBehavior.h"
#include "tests/support/WeaponChoice.h"
#include "tests/support/WindowGameTest.h"

#include <gtest/gtest.h>
#include <string>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

class ChestWindowScreenshotTest : public WindowGameTest {};

TEST_F(ChestWindowScreenshotTest, EachTiersReelTurnsInItsColours) {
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
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    Core::Abilities::AbilityManager* manager = Core::StageController::AbilityManager();
    Core::UI::Chest::ChestWindowBehavior* window = Core::StageController::GameScreen()->chestWindow.Get();
    ASSERT_TRUE(manager && window);

    const struct {
        int rewards;
        const std::vector<Color>* colors;
    } tiers[] = {{1, &window->colorsTier1}, {3, &window->colorsTier2}, {5, &window->colorsTier3}};
    for (const auto& tier : tiers) {
        SCOPED_TRACE(tier.rewards);
        manager->chestChanceTier5 = tier.rewards == 5 ? 1.0f : 0.0f;
        manager->chestChanceTier3 = tier.rewards == 3 ? 1.0f : 0.0f;
        ASSERT_EQ(manager->ShowChest().selected.size(), static_cast<size_t>(tier.rewards));
        // Past the lines' growth and the coins' lead-in, well before the first stop.
        engine->StepFrames(150, 1.0 / 60);
        ASSERT_TRUE(window->IsAnimationPlaying());
        for (Core::UI::Chest::ChestLineBehavior* line : window->ActiveLines())
            EXPECT_GT(line->ScrollingIconCount(), 0);

        const Image picture = Picture("chest-window-" + std::to_string(tier.rewards) + ".png");
        ASSERT_EQ(picture.width, Screen::width());
        // Every line of the tier shows its colour between the scrolling icons: the panel's face
        // (sampled beside the coin count, low on the panel) tinted by the line's colour.
        const Pixel face = picture.At(picture.width / 5, picture.height * 78 / 100);
        for (const Color& color : *tier.colors) {
            auto tint = [](uint8_t channel, float by) { return static_cast<uint8_t>(channel * by + 0.5f); };
            const Pixel wanted{tint(face.r, color.r), tint(face.g, color.g), tint(face.b, color.b), 255};
            int matching = 0;
            for (int y = 0; y < picture.height; y += 2)
                for (int x = 0; x < picture.width; x += 4)
                    matching += SameColour(picture.At(x, y), wanted, 4) ? 1 : 0;
            EXPECT_GT(matching, 100) << "too little of a line's colour";
        }

        window->SkipAnimationButton();
        window->TakeButton();
        engine->StepFrames(30, 1.0 / 60);
        ASSERT_FALSE(window->IsOpen());
    }
}

} // namespace
} // namespace Quellhorn::Testing
