/*
 * Checks how the selection moves through a grid of buttons by direction, and how submit clicks the
 * selected one. The fixture places the buttons so that each has clear neighbours. Move starts from
 * a given button, pushes once in a direction and returns the name of whatever is selected
 * afterwards, so staying put shows as the starting button's own name.
 */
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::UiTest;

namespace {

// A grid of buttons, two columns by three rows, named by row and column ("r0c0" top-left),
// 200 x 100 with gaps of 100.
class NavigationTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column) {
                UiImage& image = MakeImage(canvas.rectTransform(),
                                           "r" + std::to_string(row) + "c" + std::to_string(column),
                                           {100.0f + column * 300, 1000.0f - row * 200, 200, 100});
                buttons[row][column] = &image.gameObject().AddComponent<Button>();
            }
        Step();
    }
    // Selects `from`, sends one move and names the selection after it.
    std::string Move(Button* from, Vector2 direction) {
        from->Select();
        input().SetNavigation(direction);
        Step();
        // The direction is released for a frame, so the next Move counts as a fresh push and not
        // as one still held.
        input().SetNavigation({});
        Step();
        GameObject* selected = EventSystem::Current().currentSelectedGameObject();
        return std::string(selected ? selected->name() : "none");
    }
    Button* buttons[3][2] = {};
};

} // namespace

TEST_F(NavigationTest, AutomaticNavigationPicksTheNearestAhead) {
    struct Case {
        int row, column;
        Vector2 direction;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, {1, 0}, "r0c1"},
        {0, 0, {0, -1}, "r1c0"},
        {1, 1, {0, 1}, "r0c1"},
        {1, 1, {-1, 0}, "r1c0"},
        {2, 0, {0, -1}, "r2c0"},
        {0, 1, {1, 0}, "r0c1"},
        // The stick's diagonal goes the way it leans most.
        {1, 0, {0.9f, -0.5f}, "r1c1"},
    };
    // Where nothing lies ahead, as below r2c0 or right of r0c1, the selection stays and does not
    // wrap around. The diagonal has 0.9 sideways against 0.5 down, so it goes right.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(buttons[c.row][c.column]->gameObject().name()) + " toward " + c.expected);
        EXPECT_EQ(Move(buttons[c.row][c.column], c.direction), c.expected);
    }
}

TEST_F(NavigationTest, AutomaticNavigationSkipsWhatCannotBeSelected) {
    buttons[1][0]->SetInteractable(false);
    // The disabled button directly below is passed over, and the one behind it is taken.
    EXPECT_EQ(Move(buttons[0][0], {0, -1}), "r2c0");
    buttons[2][0]->gameObject().SetActive(false);
    Navigation none;
    none.mode = NavigationMode::None;
    buttons[1][1]->SetNavigation(none);
    // Only r2c1 is left below: r1c0 is disabled, r2c0 inactive, and mode None keeps r1c1 from
    // being a target.
    EXPECT_EQ(Move(buttons[0][0], {0, -1}), "r2c1");
}

TEST_F(NavigationTest, ExplicitLinksAreFollowedAndAMissingLinkStays) {
    Navigation links;
    links.mode = NavigationMode::Explicit;
    links.selectOnDown = buttons[2][1];
    buttons[0][0]->SetNavigation(links);
    EXPECT_EQ(Move(buttons[0][0], {0, -1}), "r2c1");
    // Explicit mode does not fall back on the nearest button: r0c1 lies to the right, but there is
    // no link to it.
    EXPECT_EQ(Move(buttons[0][0], {1, 0}), "r0c0");
    // A link to an inactive selectable goes nowhere.
    buttons[2][1]->gameObject().SetActive(false);
    EXPECT_EQ(Move(buttons[0][0], {0, -1}), "r0c0");
    // Horizontal mode moves only sideways.
    Navigation sideways;
    sideways.mode = NavigationMode::Horizontal;
    buttons[1][0]->SetNavigation(sideways);
    EXPECT_EQ(Move(buttons[1][0], {0, 1}), "r1c0");
    EXPECT_EQ(Move(buttons[1][0], {1, 0}), "r1c1");
}

TEST_F(NavigationTest, AHeldMoveRepeatsOnRealTimeWhileTheGameIsPaused) {
    // With game time stopped, the repeat can only come from real time.
    Time::SetTimeScale(0);
    Navigation down;
    down.mode = NavigationMode::Vertical;
    for (auto& row : buttons)
        for (Button* button : row)
            button->SetNavigation(down);
    buttons[0][0]->Select();
    input().SetNavigation({0, -1});
    Step(0.1);
    EXPECT_EQ(EventSystem::Current().currentSelectedGameObject()->name(), "r1c0");
    // The first move came at once. After 0.3 s more the repeat is not yet due; 0.2 s later it has
    // moved one row further.
    Steps(3, 0.1);
    EXPECT_EQ(EventSystem::Current().currentSelectedGameObject()->name(), "r1c0");
    Steps(2, 0.1);
    EXPECT_EQ(EventSystem::Current().currentSelectedGameObject()->name(), "r2c0");
    // The time scale belongs to no object of this test, so it is put back by hand.
    Time::SetTimeScale(1);
}

TEST_F(NavigationTest, SubmitClicksTheSelectedButtonOnlyWhileInteractable) {
    int clicks = 0;
    buttons[0][0]->onClick.Add([&] { ++clicks; });
    buttons[0][0]->Select();
    input().PressSubmit();
    Step();
    buttons[0][0]->SetInteractable(false);
    // The second submit goes to a button that can no longer be used, so the count stays at 1.
    input().PressSubmit();
    Step();
    EXPECT_EQ(clicks, 1);
}
