/*
 * Selects buttons through the UI event system and checks the pair of arrows the presenter places
 * around the selected one. The fixture makes the input service first, then a canvas with two
 * buttons, and runs a frame before a test begins. Two states are kept apart: whether arrows are
 * taken from the pool, read from their active flag, and whether they can be seen, read from their
 * scale. The kind of active input decides only the second.
 */
#include "core/input/HighlightableButtonUI.h"
#include "core/input/HighlightsParentBehavior.h"
#include "core/input/InputManager.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "tests/core/input/InputTestFixture.h"

#include <gtest/gtest.h>
#include <string>

using namespace Quellhorn;
using namespace Quellhorn::Core::Input;
using Engine::Vector3;

namespace {

// The input service with its presenter and a screen of two buttons side by side.
class HighlightsTest : public Testing::InputServiceTest {
protected:
    void SetUp() override {
        InputServiceTest::SetUp();
        input = &MakeInput();
        Engine::RectTransform& root = Engine::RectTransform::Create("Menu");
        auto& scaler = root.gameObject().AddComponent<Engine::CanvasScaler>();
        scaler.SetUiScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080, 1920});
        root.gameObject().AddComponent<Engine::Canvas>();
        // The centres lie 400 units apart and each button is 300 wide, which leaves a gap of 100,
        // so the edges of one button can't be mistaken for those of the other.
        first = &MakeButton(root, "Play", {-200, 0});
        second = &MakeButton(root, "Quit", {200, 0});
        Step();
    }

    HighlightableButtonUI& MakeButton(Engine::RectTransform& parent, const std::string& name,
                                      Engine::Vector2 at) {
        Engine::RectTransform& rect = Engine::RectTransform::Create(name, parent);
        rect.SetSizeDelta({300, 100});
        rect.SetAnchoredPosition(at);
        rect.gameObject().AddComponent<Engine::UiImage>();
        rect.gameObject().AddComponent<Engine::Button>();
        return rect.gameObject().AddComponent<HighlightableButtonUI>();
    }

    // Goes through the event system and not through Highlight(), so the tests cover the whole path
    // from selection to arrows. A null button clears the selection.
    void Select(HighlightableButtonUI* button) {
        Engine::UiSystem::Current().events().SetSelectedGameObject(button ? &button->gameObject() : nullptr);
    }
    HighlightsParentBehavior& Presenter() { return *input->Highlights(); }
    // Arrows taken from the pool and not given back.
    int ArrowsInUse() {
        int count = 0;
        // An arrow given back is inactive. One hidden by a zero scale stays active and still
        // counts, which is why the count is 2 in stick mode too.
        for (Engine::Transform* child : Presenter().transform().children())
            count += child->gameObject().activeSelf() ? 1 : 0;
        return count;
    }
    // The middle of the button's left (or right) edge in world space.
    static Vector3 EdgeMiddle(HighlightableButtonUI& button, bool right) {
        // Corners 0 and 1 bound the left edge, 2 and 3 the right; half the sum of a pair is the
        // middle of that edge.
        Vector3 corners[4];
        button.gameObject().GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
        return right ? (corners[2] + corners[3]) * 0.5f : (corners[0] + corners[1]) * 0.5f;
    }
    static void ExpectAt(Engine::RectTransform* arrow, Vector3 where) {
        // A failed ASSERT leaves only this helper, so the calling test goes on with its next line.
        ASSERT_NE(arrow, nullptr);
        Vector3 at = arrow->transform().position();
        EXPECT_NEAR(at.x, where.x, 1e-3f);
        EXPECT_NEAR(at.y, where.y, 1e-3f);
    }

    InputManager* input = nullptr;
    HighlightableButtonUI* first = nullptr;
    HighlightableButtonUI* second = nullptr;
};

TEST_F(HighlightsTest, ThePresenterLivesUnderTheInputServiceOnItsOwnCanvas) {
    HighlightsParentBehavior* presenter = input->Highlights();
    ASSERT_NE(presenter, nullptr);
    EXPECT_TRUE(presenter->transform().IsChildOf(input->transform()));
    EXPECT_NE(presenter->gameObject().GetComponent<Engine::Canvas>(), nullptr);
    // As a child of the service, the presenter belongs to the persistent scene as well.
    EXPECT_EQ(&input->gameObject().scene(), &engine->persistentScene());
}

TEST_F(HighlightsTest, ArrowsStandOnTheEdgesAndShowOnlyForKeysAndGamepads) {
    Select(first);
    EXPECT_TRUE(first->IsHighlighted);
    HighlightsParentBehavior& presenter = Presenter();
    ASSERT_NE(presenter.LeftArrow(), nullptr);
    // In stick mode the arrows are already taken and placed, only scaled to zero, so the positions
    // can be checked while nothing shows.
    EXPECT_EQ(presenter.LeftArrow()->transform().localScale(), (Vector3{0, 0, 0}));
    EXPECT_EQ(presenter.RightArrow()->transform().localScale(), (Vector3{0, 0, 0}));
    ExpectAt(presenter.LeftArrow(), EdgeMiddle(*first, false));
    ExpectAt(presenter.RightArrow(), EdgeMiddle(*first, true));

    // The keyboard shows the arrows of the button already highlighted.
    devices->keyboard.Press(Engine::Key::Tab);
    Step();
    EXPECT_EQ(presenter.LeftArrow()->transform().localScale(), (Vector3{1, 1, 1}));
    // The negative x scale mirrors the right arrow so that it faces the other way.
    EXPECT_EQ(presenter.RightArrow()->transform().localScale(), (Vector3{-1, 1, 1}));

    // A button that moves takes its arrows along in the same frame.
    first->transform().Translate({0, 40, 0});
    Step();
    ExpectAt(presenter.LeftArrow(), EdgeMiddle(*first, false));
    ExpectAt(presenter.RightArrow(), EdgeMiddle(*first, true));

    // Back in stick mode (a touch would also clear the selection, so the gamepad comes and goes).
    devices->keyboard.Release(Engine::Key::Tab);
    Engine::Gamepad& pad = devices->ConnectGamepad();
    pad.Press(Engine::GamepadButton::West);
    Step();
    devices->Disconnect(pad);
    Step();
    // Both conditions must hold for the zero scales below to mean anything: the arrows are hidden
    // by the kind of input while the button is still highlighted.
    ASSERT_EQ(input->ActiveInput(), InputType::UIJoystick);
    ASSERT_TRUE(first->IsHighlighted);
    EXPECT_EQ(presenter.LeftArrow()->transform().localScale(), (Vector3{0, 0, 0}));
    EXPECT_EQ(presenter.RightArrow()->transform().localScale(), (Vector3{0, 0, 0}));
}

TEST_F(HighlightsTest, ThePresenterHoldsTwoArrowsWhateverIsHighlightedAgain) {
    HighlightsParentBehavior& presenter = Presenter();
    Select(first);
    // The same button is now highlighted three times, by selection, by the presenter and by
    // itself. None of the repeats may take a second pair from the pool.
    presenter.Highlight(*first);
    first->Highlight();
    EXPECT_EQ(ArrowsInUse(), 2);
    EXPECT_TRUE(first->IsHighlighted);

    // Moving the selection straight to another button must leave two arrows in use, not four.
    Select(second);
    EXPECT_EQ(ArrowsInUse(), 2);
    EXPECT_FALSE(first->IsHighlighted);
    EXPECT_TRUE(second->IsHighlighted);
    EXPECT_EQ(presenter.HighlightedButton(), second);
    ExpectAt(presenter.LeftArrow(), EdgeMiddle(*second, false));

    Select(nullptr);
    EXPECT_EQ(ArrowsInUse(), 0);
    EXPECT_FALSE(second->IsHighlighted);
    EXPECT_EQ(presenter.HighlightedButton(), nullptr);

    // A button that goes away gives its arrows back.
    Select(first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(ArrowsInUse(), 0);
    EXPECT_FALSE(first->IsHighlighted);
}

TEST_F(HighlightsTest, ADestroyedPresenterIsTreatedAsNone) {
    Engine::Destroy(Presenter().gameObject());
    // The frame lets the destruction finish before the service is asked for its presenter.
    Step();
    EXPECT_EQ(input->Highlights(), nullptr);
    Select(first);
    EXPECT_FALSE(first->IsHighlighted);
    // The switch to the keyboard would normally show the arrows, so this also runs the change of
    // input kind with no presenter there.
    devices->keyboard.Press(Engine::Key::Tab);
    Step();
    Select(second);
    EXPECT_FALSE(second->IsHighlighted);
}

} // namespace
