#include "core/input/HighlightableButtonUI.h"
#include "core/input/HighlightsParentBehavior.h"
#include "core/input/IInputManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "run/ui/StageFailedScreen.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>

using namespace Quellhorn;

namespace {

// A run on the first stage from the real main menu, lost twice, played with the keyboard.
class FocusAfterReviveTest : public Testing::GameBuildTest {
protected:
    void SetUp() override {
        GameBuildTest::SetUp();
        devices = std::make_unique<Engine::VirtualDevices>();
        engine->StepFrames(10, 1.0 / 60);
        StartRun();
        ASSERT_TRUE(StepUntil(&Ready));
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
        // No level-up window comes between the defeats: the gems won never fill the bar.
        Core::StageController::ExperienceManager()->SetTargetXP(1e9f);
        failed = Engine::FindObjectOfType<Core::UI::StageFailedScreen>(true);
        ASSERT_NE(failed, nullptr);
    }
    void Wait(double seconds) {
        for (double waited = 0; waited < seconds; waited += 1.0 / 60)
            engine->Step(1.0 / 60);
    }
    static Engine::GameObject* Selected() {
        return Engine::UiSystem::Current().events().currentSelectedGameObject();
    }
    // The button the focus arrows stand beside, or null.
    static Engine::GameObject* Highlighted() {
        Core::Input::HighlightsParentBehavior* arrows = Core::GameController::InputManager()->Highlights();
        Core::Input::HighlightableButtonUI* button = arrows ? arrows->HighlightedButton() : nullptr;
        return button ? &button->gameObject() : nullptr;
    }
    // The hero falls; the failed screen shows and fades in.
    void Defeat() {
        // The defeat as the hero raises it once its health has run out (enemies crowding the idle
        // hero would keep it briefly untouchable to a blow from here).
        Core::PlayerBehavior::Player()->onPlayerDied();
        Wait(1.0);
        ASSERT_TRUE(failed->gameObject().activeInHierarchy());
    }
    Core::UI::StageFailedScreen* failed = nullptr;
};

} // namespace

// A button that turns unusable while it has the focus hands it on to the first usable one, and a
// press beside every button (which takes the selection away) leaves the keyboard a button too.
TEST_F(FocusAfterReviveTest, TheFocusMovesOnWhenTheFocusedButtonTurnsUnusable) {
    Tap(Engine::Key::S);
    Defeat();
    ASSERT_EQ(Selected(), &failed->freeReviveButton->gameObject());
    failed->freeReviveButton->SetInteractable(false);
    engine->Step(1.0 / 60);
    EXPECT_EQ(Selected(), &failed->exitButton->gameObject());
    EXPECT_EQ(Highlighted(), &failed->exitButton->gameObject());

    Engine::UiSystem::Current().events().SetSelectedGameObject(nullptr);
    engine->Step(1.0 / 60);
    EXPECT_EQ(Selected(), &failed->exitButton->gameObject());
}

TEST_F(FocusAfterReviveTest, AfterAClickedReviveTheNextDefeatStillFocusesAButton) {
    Defeat();
    Engine::Canvas::ForceUpdateCanvases();
    const Engine::Rect button = failed->freeReviveButton->rectTransform().screenRect();
    devices->mouse.MoveTo(button.Center());
    devices->mouse.SetButton(Engine::MouseButton::Left, true);
    engine->Step(1.0 / 60);
    devices->mouse.SetButton(Engine::MouseButton::Left, false);
    engine->Step(1.0 / 60);
    Wait(1.5);
    ASSERT_FALSE(failed->gameObject().activeInHierarchy()) << "the free revive closes the screen";

    Defeat();
    EXPECT_EQ(Selected(), &failed->exitButton->gameObject());
    Tap(Engine::Key::S);
    EXPECT_EQ(Selected(), &failed->exitButton->gameObject());
    EXPECT_EQ(Highlighted(), &failed->exitButton->gameObject());
}

TEST_F(FocusAfterReviveTest, TheFirstUsableButtonHasTheFocusAtEachDefeat) {
    Tap(Engine::Key::S);
    Defeat();
    EXPECT_EQ(Selected(), &failed->freeReviveButton->gameObject());
    Tap(Engine::Key::Enter);
    Wait(1.5);
    ASSERT_FALSE(failed->gameObject().activeInHierarchy()) << "the free revive closes the screen";
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    Defeat();
    EXPECT_FALSE(failed->freeReviveButton->gameObject().activeSelf());
    EXPECT_EQ(Selected(), &failed->exitButton->gameObject())
        << "exit, the first usable button, has the focus";
    EXPECT_EQ(Highlighted(), &failed->exitButton->gameObject()) << "the arrows stand beside it";
}
