#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "run/ui/StageFailedScreen.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/WeaponChoice.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace Quellhorn;

namespace {

struct Shape {
    int width, height;
};
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.width << " x " << shape.height;
}

// The game's own build headless in windows of several shapes, portrait and landscape, from the
// smallest phone to a full desktop screen: the lobby, the level-up window and the failed screen
// each keep every shown button and their titles wholly inside the window. Each screen's picture is
// written beside the test program (layout-<screen>-<width>x<height>.png) to be looked at.
class WindowShapesTest : public Testing::GameBuildTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        GameBuildTest::SetUp();
        Engine::Screen::SetSize(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        GameBuildTest::TearDown();
        Engine::Screen::SetSize(Engine::Screen::defaultWidth, Engine::Screen::defaultHeight);
    }
    void Wait(double seconds) {
        for (double waited = 0; waited < seconds; waited += 1.0 / 60)
            engine->Step(1.0 / 60);
    }

    // Every shown button under `root` and every label named in `labels` lies inside the window;
    // at least `buttons` buttons are shown. The picture is written as layout-<name>-<shape>.png.
    void ExpectInside(const char* name, Engine::GameObject& root, int buttons,
                      std::initializer_list<const char*> labels = {}) {
        SCOPED_TRACE(name);
        Testing::ExpectShownButtonsInside(root, GetParam().width, GetParam().height, buttons, labels);
        const std::string file = std::string("layout-") + name + "-" + std::to_string(GetParam().width) +
                                 "x" + std::to_string(GetParam().height) + ".png";
        EXPECT_TRUE(engine->backend().Screenshot(*engine, file));
    }
};

// The game's own build headless at the default window size.
class LevelUpPanelTest : public Testing::GameBuildTest {};

} // namespace

TEST_P(WindowShapesTest, TheLobbyTheLevelUpWindowAndTheFailedScreenFitWhole) {
    engine->StepFrames(10, 1.0 / 60);
    auto* lobby = Engine::FindObjectOfType<Meta::Lobby::LobbyWindowBehavior>();
    ASSERT_NE(lobby, nullptr);
    // Play and the arrow to the next stage; the title above them.
    ExpectInside("lobby", lobby->gameObject(), 2, {"Title", "Stage Name"});

    StartRun();
    ASSERT_TRUE(StepUntil(&Ready));
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    Core::StageController::ExperienceManager()->AddXP(Core::StageController::ExperienceManager()->TargetXP());
    Core::Abilities::UI::AbilitiesWindowBehavior* window = Testing::AbilitiesWindow();
    ASSERT_TRUE(StepUntil([&] { return window->IsOpen(); }));
    Wait(0.8);
    // Three cards, reroll and banish.
    ExpectInside("level-up", window->gameObject(), 5, {"Level Up Heading"});
    Testing::FirstInCatalogue(*window)->OnAbilitySelected();
    Wait(0.5);
    ASSERT_FALSE(window->IsOpen());

    Core::PlayerBehavior::Player()->onPlayerDied();
    Wait(0.5);
    auto* failed = Engine::FindObjectOfType<Core::UI::StageFailedScreen>();
    ASSERT_NE(failed, nullptr);
    // The free revive, retry and exit.
    ExpectInside("failed", failed->gameObject(), 3, {"Title"});
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapesTest,
                         ::testing::Values(Shape{360, 640}, Shape{1000, 600}, Shape{1920, 1080},
                                           Shape{640, 360}, Shape{1080, 1920}, Shape{400, 900}),
                         [](const auto& shape) {
                             return std::to_string(shape.param.width) + "x" +
                                    std::to_string(shape.param.height);
                         });

// The weapon choice offers two cards and no reroll or banish: its panel ends just below the
// second card, and the level-up window's three cards and buttons fill theirs.
TEST_F(LevelUpPanelTest, ThePanelIsAsTallAsTheCardsAndButtonsItShows) {
    engine->StepFrames(10, 1.0 / 60);
    StartRun();
    ASSERT_TRUE(StepUntil(&Ready));
    Core::Abilities::UI::AbilitiesWindowBehavior* window = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (window = Testing::AbilitiesWindow()) && window->IsOpen(); }));
    engine->StepFrames(50, 1.0 / 60);
    // Empty canvas units between the lowest card (or button) and the panel's bottom edge, as a
    // share of the panel's height.
    auto emptyBelow = [&] {
        Engine::Canvas::ForceUpdateCanvases();
        const Engine::Rect panel = window->panelRect->screenRect();
        float lowest = panel.y + panel.height;
        for (Engine::Button* button : window->gameObject().GetComponentsInChildren<Engine::Button>())
            if (button->gameObject().activeInHierarchy())
                lowest = std::min(lowest, button->rectTransform().screenRect().y);
        return (lowest - panel.y) / panel.height;
    };
    ASSERT_EQ(window->Cards().size(), 2u);
    EXPECT_LT(emptyBelow(), 0.1f) << "the weapon choice's panel";
    EXPECT_TRUE(engine->backend().Screenshot(*engine, "layout-weapon-choice.png"));

    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); }));
    Core::StageController::ExperienceManager()->AddXP(Core::StageController::ExperienceManager()->TargetXP());
    ASSERT_TRUE(StepUntil([&] { return window->IsOpen(); }));
    engine->StepFrames(50, 1.0 / 60);
    ASSERT_EQ(window->Cards().size(), 3u);
    EXPECT_LT(emptyBelow(), 0.1f) << "the level-up panel";
}
