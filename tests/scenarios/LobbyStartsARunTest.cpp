#include "engine/GameObject.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "meta/lobby/LobbyInfoPopup.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using Engine::Key;
using Engine::SceneManager;
using Meta::Lobby::LobbyWindowBehavior;

namespace {

// The game as the executable starts it, played from the keyboard alone.
class LobbyStartsARunTest : public Testing::GameBuildTest {
protected:
    void SetUp() override {
        GameBuildTest::SetUp();
        devices = std::make_unique<Engine::VirtualDevices>();
        engine->StepFrames(3, 1.0 / 60);
    }
    static Engine::GameObject* Selected() {
        return Engine::UiSystem::Current().events().currentSelectedGameObject();
    }
};

TEST_F(LobbyStartsARunTest, TheLobbyShowsTheFirstStageAndEnterStartsItsRun) {
    auto* lobby = Engine::FindObjectOfType<LobbyWindowBehavior>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->stageLabel->text(), "Sunlit Meadow");
    EXPECT_EQ(lobby->stageNumberLabel->text(), "Stage 1");
    EXPECT_EQ(Selected(), &lobby->playButton.Get()->gameObject());

    Tap(Key::Enter);
    EXPECT_TRUE(StageRecord()->isPlaying);
    ASSERT_TRUE(StepUntil(&Ready));
    EXPECT_TRUE(SceneManager::IsLoaded("Game"));
    EXPECT_FALSE(SceneManager::IsLoaded("Main Menu"));
    EXPECT_TRUE(Core::StageController::IsLoaded());
    EXPECT_EQ(Core::StageController::Stage()->Id(), "meadow");
}

TEST_F(LobbyStartsARunTest, TheArrowKeysReachTheStageArrowsAndEnterStepsThrough) {
    auto* lobby = Engine::FindObjectOfType<LobbyWindowBehavior>();
    ASSERT_NE(lobby, nullptr);
    // The first key leaves the touch input: the focus comes back to the play button to be seen.
    Tap(Key::RightArrow);
    ASSERT_EQ(Selected(), &lobby->playButton.Get()->gameObject());
    Tap(Key::RightArrow);
    ASSERT_EQ(Selected(), &lobby->rightButton.Get()->gameObject());
    Tap(Key::Enter);
    EXPECT_EQ(StageRecord()->SelectedStageId(), 1);
    EXPECT_EQ(lobby->stageLabel->text(), "Red Canyon");

    // The canyon is locked: its play button is inert and the focus passes it by, down to the
    // button that tells how to open the stage; Enter opens the bubble and escape closes it.
    EXPECT_FALSE(lobby->playButton->interactable());
    Tap(Key::DownArrow);
    ASSERT_EQ(Selected(), &lobby->infoButton.Get()->gameObject());
    Tap(Key::Enter);
    EXPECT_TRUE(lobby->infoPopup->IsShown());
    Tap(Key::Escape);
    EXPECT_FALSE(lobby->infoPopup->IsShown());
    EXPECT_FALSE(StageRecord()->isPlaying);

    Tap(Key::LeftArrow);
    ASSERT_EQ(Selected(), &lobby->leftButton.Get()->gameObject()) << Selected()->name();
    Tap(Key::Enter);
    EXPECT_EQ(lobby->stageLabel->text(), "Sunlit Meadow");
    EXPECT_EQ(Selected(), &lobby->rightButton.Get()->gameObject()) << "the focus left the hidden arrow";
}

} // namespace
