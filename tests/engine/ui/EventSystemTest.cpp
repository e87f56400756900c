/*
 * Drives the event system with scripted pointer, scroll, submit and cancel input, and checks which
 * object hears of what and in which order. A test sets the input state, runs a frame with Step so
 * that it is delivered, then compares the lines that the recorders on a panel and its child wrote
 * into one shared journal. The journal is not cleared between steps, so an expected list covers
 * everything since the fixture was set up.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EventRecorder;
using Quellhorn::Testing::Journal;
using Quellhorn::Testing::UiTest;

namespace {

// An on-screen stick: drags from the first move, without the drag threshold.
class Stick : public Component, public IPointerDownHandler, public IDragHandler {
public:
    // The choice is made in the data of the press itself, so it holds for this drag and leaves
    // presses on other objects with their threshold.
    void OnPointerDown(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnDrag(PointerEventData& data) override { moves.push_back(data.position); }
    std::vector<Vector2> moves;
};

// A panel (100, 100)-(500, 500) with a child image (200, 200)-(300, 300); both record events.
class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas();
        panel = &MakeImage(canvas.rectTransform(), "Panel", {100, 100, 400, 400});
        child = &MakeImage(panel->rectTransform(), "Child", {100, 100, 100, 100});
        panel->gameObject().AddComponent<EventRecorder>(journal, "panel");
        child->gameObject().AddComponent<EventRecorder>(journal, "child");
        // No pointer has been set yet, so this frame leaves the journal empty and tests can
        // compare journal.lines as a whole.
        Step();
    }
    // One call is one frame: the state is set, then Step delivers it. A press or release is
    // therefore the difference between two successive calls with the same id.
    void Pointer(Vector2 at, bool pressed, int id = -1, bool touch = false) {
        input().SetPointer(id, at, pressed, touch);
        Step();
    }
    Journal journal;
    UiImage* panel = nullptr;
    UiImage* child = nullptr;
};

} // namespace

TEST_F(EventSystemTest, RoutesEnterExitPressAndClickFromTheHitUpward) {
    Pointer({150, 150}, false);
    Pointer({250, 250}, false);
    Pointer({250, 250}, true);
    // The release comes 2 units right and 1 up from the press, still on the child and too short
    // for a drag, so it counts as a click.
    Pointer({252, 251}, false);
    Pointer({150, 150}, false);
    Pointer({50, 50}, false);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"panel:enter", "child:enter", "child:down", "child:up",
                                                       "child:click", "child:exit", "panel:exit"}));
}

TEST_F(EventSystemTest, AReleaseElsewhereIsNoClickAndADragGoesToTheDragHandler) {
    Pointer({250, 250}, true);
    // (400, 400) is on the panel but outside the child. The child that took the press still gets
    // the whole drag, up to its end.
    Pointer({400, 400}, true);
    Pointer({420, 400}, true);
    Pointer({420, 400}, false);
    // Hovering is settled before the drag in each frame.
    EXPECT_EQ(journal.With("child:"),
              (std::vector<std::string>{"child:enter", "child:down", "child:exit", "child:begindrag",
                                        "child:drag", "child:drag", "child:up", "child:enddrag"}));
    EXPECT_TRUE(journal.With("panel:click").empty());
    EXPECT_TRUE(journal.With("child:click").empty());
}

TEST_F(EventSystemTest, TouchesHoverOnlyWhileDownAndEachFingerIsItsOwnPointer) {
    // A finger that lands on the child enters child and panel in one frame, the hit object first
    // and then its parent.
    Pointer({250, 250}, true, 0, true);
    input().SetPointer(1, {150, 150}, true, true);
    Step();
    // Removing a pressed pointer acts as lifting it: the panel gets up, click and exit for finger
    // 1, while finger 0 keeps the child pressed.
    input().RemovePointer(1);
    Step();
    Pointer({250, 250}, false, 0, true);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"child:enter", "panel:enter", "child:down", "panel:enter",
                                        "panel:down", "panel:up", "panel:click", "panel:exit", "child:up",
                                        "child:click", "child:exit", "panel:exit"}));
}

TEST_F(EventSystemTest, ADragOnAScrollListCancelsTheClickOfTheButtonUnderIt) {
    auto& scroll = panel->gameObject().AddComponent<ScrollView>();
    RectTransform& content = Place(panel->rectTransform(), "Content", {0, 0, 400, 400});
    scroll.SetContent(&content);
    // The content is exactly as large as the panel, so it can follow the pointer freely only when
    // movement is unrestricted.
    scroll.SetMovementType(MovementType::Unrestricted);
    UiImage& item = MakeImage(content, "Item", {200, 0, 100, 100});
    int clicks = 0;
    item.gameObject().AddComponent<Button>().onClick.Add([&] { ++clicks; });
    Step();
    Pointer({350, 150}, true);
    // The pointer moves down 20 units, and the content ends at -20: the distance counts from the
    // press, with nothing lost to the threshold.
    Pointer({350, 130}, true);
    Pointer({350, 130}, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(journal.With("panel:begindrag").size(), 1u);
    EXPECT_NEAR(content.anchoredPosition().y, -20, 1e-3f);
    // The item moved along from y 100-200 to 80-180, so this point still hits it, and a press
    // without movement clicks again.
    Click({350, 130});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, SelectionChangesRaiseSelectAndDeselectAndRouteSubmitAndCancel) {
    EventSystem& events = EventSystem::Current();
    events.SetSelectedGameObject(&child->gameObject());
    input().PressSubmit();
    Step();
    input().PressCancel();
    Step();
    events.SetSelectedGameObject(&panel->gameObject());
    // Selecting what is already selected raises nothing, so the journal holds a single
    // panel:select.
    events.SetSelectedGameObject(&panel->gameObject());
    events.SetSelectedGameObject(nullptr);
    input().PressSubmit();
    Step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"child:select", "child:submit", "child:cancel",
                                                       "child:deselect", "panel:select", "panel:deselect"}));
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, AClickElsewhereClearsTheSelectionAndADestroyedSelectionReadsEmpty) {
    EventSystem& events = EventSystem::Current();
    auto& button = child->gameObject().AddComponent<Button>();
    Click({250, 250});
    EXPECT_EQ(events.currentSelectedGameObject(), &child->gameObject());
    EXPECT_EQ(button.currentState(), SelectionState::Selected);
    // This point hits the panel, which has no Button, so the press takes the selection away from
    // the child without giving it to anything.
    Click({150, 150});
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    EXPECT_EQ(journal.With("child:deselect").size(), 1u);

    events.SetSelectedGameObject(&child->gameObject());
    // The selection must not keep pointing at the destroyed object: after the next frame it reads
    // null, and a submit then finds no receiver.
    Destroy(child->gameObject());
    Step();
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    input().PressSubmit();
    Step();
    EXPECT_TRUE(events.IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, ScrollGoesToTheFirstScrollHandlerUpward) {
    input().SetPointer(-1, {250, 250}, false);
    input().Scroll(-1, {0, 1});
    Step();
    // The second frame adds no line, because a scroll amount is used up by the frame that delivers
    // it.
    Step();
    EXPECT_EQ(journal.With("child:scroll").size(), 1u);
    EXPECT_TRUE(journal.With("panel:scroll").empty());
}

TEST_F(EventSystemTest, ObjectsDestroyedDuringAPressOrDragGetNothingMore) {
    Pointer({250, 250}, true);
    Pointer({300, 300}, true);
    // Destroying the panel takes the child with it in the middle of its drag. The later move and
    // release must not reach the child's handlers.
    Destroy(panel->gameObject());
    Step();
    Pointer({320, 300}, true);
    Pointer({320, 300}, false);
    EXPECT_TRUE(journal.With("child:up").empty());
    EXPECT_TRUE(journal.With("child:enddrag").empty());
    EXPECT_EQ(UiSystem::Current().Raycast({250, 250}), nullptr);
}

TEST_F(EventSystemTest, ADownHandlerMayDragFromTheFirstMove) {
    auto& stick =
        MakeImage(panel->rectTransform(), "Stick", {300, 300, 50, 50}).gameObject().AddComponent<Stick>();
    Step();
    Pointer({420, 420}, true);
    // A frame without movement is no drag, even without the threshold; only the step of (2, 1)
    // that follows is recorded.
    Pointer({420, 420}, true);
    Pointer({422, 421}, true);
    Pointer({422, 421}, false);
    EXPECT_EQ(stick.moves, (std::vector<Vector2>{{422, 421}}));
    // The others keep the threshold.
    Pointer({250, 250}, true);
    Pointer({252, 251}, true);
    Pointer({252, 251}, false);
    EXPECT_TRUE(journal.With("child:begindrag").empty());
}
