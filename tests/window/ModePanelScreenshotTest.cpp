// The lobby's mode panel, the difficulty window and a run's meta widgets in a real window (a
// virtual X server on machines without a display), each picture checked where the part draws.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "meta/hud/ComboHudBehavior.h"
#include "meta/hud/DifficultyBadgeHudBehavior.h"
#include "meta/hud/RelicHudBehavior.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/lobby/QHLobbyModePanel.h"
#include "meta/records/RunSessionSave.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"
#include "meta/windows/DifficultyModalWindowBehavior.h"
#include "run/shell/LoadingProgressReporter.h"
#include "run/stage/StageController.h"
#include "tests/support/WeaponChoice.h"
#include "tests/support/WindowGameTest.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

class ModePanelScreenshotTest : public WindowGameTest {
protected:
    // The pixel at canvas units (x, y) from the centre of the 1080-unit wide screen canvas.
    static Pixel At(const Image& picture, float x, float y) {
        const float scale = static_cast<float>(picture.width) / 1080;
        return picture.At(static_cast<int>(picture.width / 2 + x * scale),
                          static_cast<int>(picture.height / 2 - y * scale));
    }
    static Button& ModeButton(const char* name) {
        auto* lobby = FindObjectOfType<Meta::Lobby::LobbyWindowBehavior>();
        return *lobby->transform()
                    .Find(Meta::Lobby::QHLobbyModePanel::RootName)
                    ->Find(name)
                    ->gameObject()
                    .GetComponent<Button>();
    }
    const Pixel backdrop{24, 20, 36, 255};
};

TEST_F(ModePanelScreenshotTest, TheLobbyShowsTheModePanelBetweenTheCardAndThePlayButton) {
    engine->StepFrames(10, 1.0 / 60);
    const Image picture = Picture("lobby-mode-panel.png");
    ASSERT_EQ(picture.width, Screen::width());
    // Each button's face near its left end, where no caption is drawn.
    EXPECT_FALSE(SameColour(At(picture, -100, -383), backdrop, 6)) << "difficulty";
    EXPECT_FALSE(SameColour(At(picture, -285, -433), backdrop, 6)) << "daily";
    EXPECT_FALSE(SameColour(At(picture, -85, -433), backdrop, 6)) << "practice";
    EXPECT_FALSE(SameColour(At(picture, 115, -433), backdrop, 6)) << "endless";
    // Between the rows and beside them the backdrop shows: the buttons stay apart.
    EXPECT_TRUE(SameColour(At(picture, -100, -408), backdrop, 6));
    EXPECT_TRUE(SameColour(At(picture, 320, -433), backdrop, 6));
}

TEST_F(ModePanelScreenshotTest, TheDifficultyWindowShowsItsTiersAndPreview) {
    engine->StepFrames(5, 1.0 / 60);
    ModeButton("Difficulty Button").onClick();
    auto* window = FindObjectOfType<Meta::Windows::DifficultyModalWindowBehavior>();
    ASSERT_NE(window, nullptr);
    window->RefreshPreview(Meta::Session::DifficultyTier::Hard);
    engine->StepFrames(5, 1.0 / 60);
    const Image picture = Picture("difficulty-window.png");
    ASSERT_EQ(picture.width, Screen::width());
    // The hard button's warm face beside its caption.
    const Pixel hard = At(picture, -250, 30);
    EXPECT_GT(hard.r, hard.b + 60) << int(hard.r) << " " << int(hard.g) << " " << int(hard.b);
    // The lobby behind is dimmed.
    const Pixel dimmed = At(picture, -500, 800);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, backdrop.r + backdrop.g + backdrop.b);
}

TEST_F(ModePanelScreenshotTest, ARunShowsItsBadgeComboCountAndRelics) {
    engine->StepFrames(5, 1.0 / 60);
    FindObjectOfType<Meta::Lobby::LobbyWindowBehavior>()->StartEndlessRun(
        Meta::Session::DifficultyTier::Hard);
    for (int i = 0; i < 120 && UI::LoadingProgressReporter::Status() != "Ready"; ++i)
        engine->Step(1.0 / 60);
    ASSERT_TRUE(Core::StageController::IsLoaded());
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    Meta::Relics::RelicsManager& relics = *Meta::Relics::RelicsManager::Instance();
    ASSERT_TRUE(relics.TryGrantRelic(relics.GetRelicById("glass_soul")));
    ASSERT_TRUE(relics.TryGrantRelic(relics.GetRelicById("lucky_coin")));
    Meta::Session::GameSessionManager::Instance()->RunSession()->SetComboBurstCount(3);
    engine->StepFrames(30, 1.0 / 60);

    EXPECT_EQ(FindObjectOfType<Meta::Hud::DifficultyBadgeHudBehavior>()->badgeLabel->text(),
              "Endless \u00B7 Hard");
    EXPECT_EQ(FindObjectOfType<Meta::Hud::ComboHudBehavior>()->comboLabel->text(), "Combos: 3");
    auto* hud = FindObjectOfType<Meta::Hud::RelicHudBehavior>();
    EXPECT_EQ(hud->slotLabels[0]->text(), "Glass Soul");
    EXPECT_EQ(hud->slotLabels[1]->text(), "Lucky Coin");
    const Image picture = Picture("run-widgets.png");
    ASSERT_EQ(picture.width, Screen::width());
}

} // namespace
} // namespace Quellhorn::Testing
