// The lobby's list windows in a real window: each opened from the main menu as a player opens it,
// and the window's picture checked where the first entry and the back button are drawn.

#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "meta/lobby/MainMenuScreenBehavior.h"
#include "meta/windows/CodexWindowBehavior.h"
#include "meta/windows/SettingsWindowBehavior.h"
#include "meta/windows/TalentTreeWindowBehavior.h"
#include "meta/windows/TutorialOverlayBehavior.h"
#include "tests/support/WindowGameTest.h"

#include <gtest/gtest.h>
#include <string>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

// Opens the lobby's side windows through their own behaviors, steps a few frames so that they are
// drawn, saves a picture and samples chosen points of it. The points are given in a layout 1080
// units wide, measured from the centre with y upwards, and are scaled to the picture's width. The
// backdrop checks prove that something is or is not drawn at a point, not what it is. The tutorial
// has its own fixture because the save must be set up before the game starts.
class SideWindowsScreenshotTest : public WindowGameTest {};

TEST_F(SideWindowsScreenshotTest, TheCharactersAndUpgradesWindowsShowTheirEntriesAndTheBackButton) {
    engine->StepFrames(10, 1.0 / 60);
    auto* screen = FindObjectOfType<Meta::Lobby::MainMenuScreenBehavior>();
    ASSERT_NE(screen, nullptr);
    for (bool heroes : {true, false}) {
        SCOPED_TRACE(heroes ? "heroes" : "upgrades");
        if (heroes)
            screen->ShowCharacters();
        else
            screen->ShowUpgrades();
        engine->StepFrames(5, 1.0 / 60);
        const Image picture = Picture(std::string(heroes ? "heroes" : "upgrades") + "-window.png");
        ASSERT_EQ(picture.width, Screen::width());
        const float scale = static_cast<float>(picture.width) / 1080;
        // Turns layout units into a pixel. In a picture 540 by 960 the scale is 0.5, so (-250,
        // 600) lands at column 270 - 125 = 145 and row 480 - 300 = 180; y is subtracted because
        // rows count downwards.
        const auto at = [&](float x, float y) {
            return picture.At(static_cast<int>(picture.width / 2 + x * scale),
                              static_cast<int>(picture.height / 2 - y * scale));
        };
        const Pixel backdrop{24, 20, 36, 255};
        // The first entry's panel, top left of the list, and the back button at the bottom.
        EXPECT_FALSE(SameColour(at(-250, 600), backdrop, 6));
        EXPECT_FALSE(SameColour(at(-150, -830), backdrop, 6));
        // Closed before the next round, so the upgrades are not pictured with the heroes window
        // still open.
        if (heroes)
            screen->HideCharacters();
        else
            screen->HideUpgrades();
    }
}

TEST_F(SideWindowsScreenshotTest, TheSettingsWindowAndThePrivacyPolicyShow) {
    engine->StepFrames(10, 1.0 / 60);
    auto* screen = FindObjectOfType<Meta::Lobby::MainMenuScreenBehavior>();
    auto* settings = FindObjectOfType<Meta::Windows::SettingsWindowBehavior>(true);
    ASSERT_NE(settings, nullptr);
    screen->ShowSettings();
    engine->StepFrames(5, 1.0 / 60);
    const Image window = Picture("settings-window.png");
    ASSERT_EQ(window.width, Screen::width());
    const float scale = static_cast<float>(window.width) / 1080;
    // Takes the picture as an argument but reuses the scale of the settings picture, so the window
    // must keep its width between the two pictures.
    const auto at = [&](const Image& picture, float x, float y) {
        return picture.At(static_cast<int>(picture.width / 2 + x * scale),
                          static_cast<int>(picture.height / 2 - y * scale));
    };
    // The switches' white panel and the privacy link's face.
    const Pixel backdrop{24, 20, 36, 255};
    EXPECT_FALSE(SameColour(at(window, -400, 550), backdrop, 6));
    EXPECT_FALSE(SameColour(at(window, -250, -20), backdrop, 6));

    settings->privacyButton->onClick();
    engine->StepFrames(5, 1.0 / 60);
    const Image legal = Picture("privacy-policy.png");
    EXPECT_FALSE(SameColour(at(legal, -450, 0), backdrop, 6)) << "the text's panel";
    // Looks at the same point in the picture taken before the click. It was backdrop then, so the
    // panel found above must have come with the privacy policy and not with the settings window.
    EXPECT_TRUE(SameColour(at(window, -450, 0), backdrop, 6)) << "no panel there before";
}

TEST_F(SideWindowsScreenshotTest, TheTalentTreeAndTheCodexShow) {
    engine->StepFrames(10, 1.0 / 60);
    auto* talents = FindObjectOfType<Meta::Windows::TalentTreeWindowBehavior>(true);
    auto* codex = FindObjectOfType<Meta::Windows::CodexWindowBehavior>(true);
    ASSERT_NE(talents, nullptr);
    ASSERT_NE(codex, nullptr);
    const Pixel backdrop{24, 20, 36, 255};
    const auto at = [](const Image& picture, float x, float y) {
        const float scale = static_cast<float>(picture.width) / 1080;
        return picture.At(static_cast<int>(picture.width / 2 + x * scale),
                          static_cast<int>(picture.height / 2 - y * scale));
    };
    talents->Open();
    engine->StepFrames(3, 1.0 / 60);
    const Image tree = Picture("talent-tree.png");
    ASSERT_EQ(tree.width, Screen::width());
    EXPECT_FALSE(SameColour(at(tree, -300, 480), backdrop, 6)) << "the first talent's button";
    // The talent tree must be closed before the codex opens: the last check samples the point of
    // the first talent's button again and expects bare backdrop there.
    talents->Close();
    codex->Open();
    engine->StepFrames(3, 1.0 / 60);
    const Image book = Picture("codex.png");
    EXPECT_TRUE(SameColour(at(book, -300, 480), backdrop, 6)) << "no talent buttons under the codex";
}

// A fresh save: the first-run tutorial over the lobby.
class TutorialScreenshotTest : public WindowGameTest {
protected:
    bool StartWithTutorialCompleted() const override { return false; }
};

TEST_F(TutorialScreenshotTest, TheTutorialShowsOverTheLobbyOnAFreshSave) {
    engine->StepFrames(10, 1.0 / 60);
    auto* tutorial = FindObjectOfType<Meta::Windows::TutorialOverlayBehavior>(true);
    ASSERT_NE(tutorial, nullptr);
    // Finding the overlay does not show that it is open, so its active flag is checked as well.
    ASSERT_TRUE(tutorial->gameObject().activeSelf());
    const Image picture = Picture("tutorial.png");
    ASSERT_EQ(picture.width, Screen::width());
    // The panel in the middle is light; the dimmed lobby around it is dark.
    const Pixel middle = picture.At(picture.width / 2, picture.height / 2 + picture.height / 12);
    // The three channels must average above 150. The dark backdrop of the other tests sums to 24 +
    // 20 + 36 = 80 and would fail against 450.
    EXPECT_GT(middle.r + middle.g + middle.b, 3 * 150);
}

} // namespace
} // namespace Quellhorn::Testing
