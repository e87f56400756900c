// The lobby in a real window (a virtual X server on machines without a display): the game's own
// build started as the executable starts it, and the window's picture checked where the lobby
// draws the first stage's icon and the play button.

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Label.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "tests/support/WindowGameTest.h"

#include <gtest/gtest.h>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

class LobbyScreenshotTest : public WindowGameTest {};

TEST_F(LobbyScreenshotTest, TheFirstStageAndItsPlayButtonShowInTheWindow) {
    engine->StepFrames(10, 1.0 / 60);
    auto* lobby = FindObjectOfType<Meta::Lobby::LobbyWindowBehavior>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->stageLabel->text(), "Sunlit Meadow");

    const Image picture = Picture("lobby.png");
    ASSERT_EQ(picture.width, Screen::width());

    // The screens are laid out on a 1080-unit wide canvas, centred; rows count from the top.
    const float scale = static_cast<float>(picture.width) / 1080;
    const auto at = [&](float x, float y) {
        return picture.At(static_cast<int>(picture.width / 2 + x * scale),
                          static_cast<int>(picture.height / 2 - y * scale));
    };
    const Pixel backdrop{24, 20, 36, 255};
    const Pixel card{60, 54, 80, 255};
    // The meadow's icon in the card's middle: neither the backdrop nor the bare card.
    const Pixel icon = at(-100, 100);
    EXPECT_FALSE(SameColour(icon, backdrop, 6));
    EXPECT_FALSE(SameColour(icon, card, 6));
    // The play button's green face, left of its caption.
    const Pixel play = at(-220, -540);
    EXPECT_GT(play.g, play.r + 40) << int(play.r) << " " << int(play.g) << " " << int(play.b);
    EXPECT_GT(play.g, play.b);
    // Beside the card on the left there is no arrow: the first stage has nothing before it.
    EXPECT_TRUE(SameColour(at(-455, 160), backdrop, 6));
    EXPECT_FALSE(SameColour(at(455, 160), backdrop, 6)) << "the arrow to the next stage";
}

} // namespace
} // namespace Quellhorn::Testing
