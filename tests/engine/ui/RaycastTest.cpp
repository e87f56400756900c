#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::UiTest;

namespace {

// Two overlapping images on one canvas (the later sibling on top) and a third on a canvas
// sorted below, all covering (100, 100)-(300, 300).
class RaycastTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& high = MakeCanvas({1080, 1920}, 0, 5);
        Canvas& low = MakeCanvas({1080, 1920}, 0, 1);
        panel = &Place(high, "Panel", {0, 0, 1080, 1920});
        back = &MakeImage(*panel, "Back", {100, 100, 200, 200});
        front = &MakeImage(*panel, "Front", {100, 100, 200, 200});
        below = &MakeImage(low.rectTransform(), "Below", {100, 100, 200, 200});
        Layout();
    }
    GameObject* HitAt(Vector2 at) {
        Layout();
        return UiSystem::Current().Raycast(at);
    }
    // The hit after the layout the events run alone, before a frame's drawing.
    GameObject* EventsHitAt(Vector2 at) {
        UiSystem::Current().Rebuild(false);
        return UiSystem::Current().Raycast(at);
    }
    RectTransform* panel = nullptr;
    UiImage* back = nullptr;
    UiImage* front = nullptr;
    UiImage* below = nullptr;
};

} // namespace

TEST_F(RaycastTest, PicksTheTopMostTarget) {
    EXPECT_EQ(HitAt({150, 150}), &front->gameObject());
    front->transform().SetAsFirstSibling();
    EXPECT_EQ(HitAt({150, 150}), &back->gameObject());
    EXPECT_EQ(HitAt({99, 150}), nullptr);
    // Raycast targets only; a faded-out image still takes hits.
    back->SetRaycastTarget(false);
    front->SetAlpha(0);
    EXPECT_EQ(HitAt({150, 150}), &front->gameObject());
    front->gameObject().SetActive(false);
    EXPECT_EQ(HitAt({150, 150}), &below->gameObject());
    below->gameObject().GetComponent<UiImage>()->SetEnabled(false);
    EXPECT_EQ(HitAt({150, 150}), nullptr);
}

TEST_F(RaycastTest, CanvasGroupsLetHitsThroughAndNest) {
    auto& outer = panel->gameObject().AddComponent<CanvasGroup>();
    outer.SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt({150, 150}), &below->gameObject());
    // A group ignoring its parents takes hits again under a group that lets them through.
    auto& inner = front->gameObject().AddComponent<CanvasGroup>();
    inner.SetIgnoreParentGroups(true);
    EXPECT_EQ(HitAt({150, 150}), &front->gameObject());
    inner.SetIgnoreParentGroups(false);
    EXPECT_EQ(HitAt({150, 150}), &below->gameObject());
    outer.SetBlocksRaycasts(true);
    inner.SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt({150, 150}), &back->gameObject());
    EXPECT_EQ(CanvasGroup::EffectAt(front->transform()).blocksRaycasts, false);
}

TEST_F(RaycastTest, MasksClipHits) {
    panel->gameObject().AddComponent<RectMask>().SetPadding({0, 0, 880, 0});
    // The mask leaves x below 200 visible.
    EXPECT_EQ(HitAt({150, 150}), &front->gameObject());
    EXPECT_EQ(HitAt({250, 150}), &below->gameObject());
}

TEST_F(RaycastTest, AButtonThatIsNotInteractableBlocksButIgnoresClicks) {
    int frontClicks = 0, lowClicks = 0;
    auto& frontButton = front->gameObject().AddComponent<Button>();
    frontButton.onClick.Add([&] { ++frontClicks; });
    below->gameObject().AddComponent<Button>().onClick.Add([&] { ++lowClicks; });
    Click({150, 150});
    EXPECT_EQ(frontClicks, 1);

    frontButton.SetInteractable(false);
    Click({150, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    EXPECT_EQ(frontButton.currentState(), SelectionState::Disabled);

    // Through a group: interactable in itself, not through its parent's group.
    frontButton.SetInteractable(true);
    auto& group = panel->gameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Click({150, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_FALSE(frontButton.IsInteractable());
    EXPECT_EQ(frontButton.currentState(), SelectionState::Disabled);
    group.SetInteractable(true);
    Click({150, 150});
    EXPECT_EQ(frontClicks, 2);
    EXPECT_EQ(lowClicks, 0);
}

// The layout before the events skips leaves whose graphic takes no hits; each way a graphic
// starts or stops taking hits must reach it, as must a graphic made a target while it was off.
TEST_F(RaycastTest, TheEventsSeeALeafOnceItsGraphicTakesHits) {
    below->SetRaycastTarget(false);
    front->SetRaycastTarget(false);
    EXPECT_EQ(EventsHitAt({150, 150}), &back->gameObject());
    front->SetRaycastTarget(true);
    EXPECT_EQ(EventsHitAt({150, 150}), &front->gameObject());
    front->SetEnabled(false);
    EXPECT_EQ(EventsHitAt({150, 150}), &back->gameObject());
    front->SetRaycastTarget(false);
    front->SetEnabled(true);
    EXPECT_EQ(EventsHitAt({150, 150}), &back->gameObject());
    front->gameObject().SetActive(false);
    front->SetRaycastTarget(true);
    front->gameObject().SetActive(true);
    EXPECT_EQ(EventsHitAt({150, 150}), &front->gameObject());
    back->SetRaycastTarget(false);
    front->SetRaycastTarget(false);
    EXPECT_EQ(EventsHitAt({150, 150}), nullptr);
}

// Under a parent none of whose children takes hits the layout before the events reads only
// which children have children: a target that turns up below such a parent in any way (made
// there, moved under a leaf, switched on, or a leaf taking hits again) must still be found.
TEST_F(RaycastTest, TheEventsFindATargetThatTurnsUpAmongLeavesThatTakeNoHits) {
    below->SetRaycastTarget(false);
    back->SetRaycastTarget(false);
    front->SetRaycastTarget(false);
    RectTransform& leaf = MakeImage(*panel, "Leaf", {100, 100, 200, 200}).rectTransform();
    leaf.gameObject().GetComponent<UiImage>()->SetRaycastTarget(false);
    EXPECT_EQ(EventsHitAt({150, 150}), nullptr);

    // Moved in under a leaf, keeping its place on the screen.
    below->transform().SetParent(&leaf.transform(), false);
    below->rectTransform().Stretch();
    below->SetRaycastTarget(true);
    EXPECT_EQ(EventsHitAt({150, 150}), &below->gameObject());
    below->transform().SetParent(nullptr);
    EXPECT_EQ(EventsHitAt({150, 150}), nullptr);
    UiImage& moved = MakeImage(*panel, "Moved", {100, 100, 200, 200});
    moved.gameObject().SetActive(false);
    moved.transform().SetParent(&leaf.transform(), false);
    moved.rectTransform().Stretch();
    EXPECT_EQ(EventsHitAt({150, 150}), nullptr);
    moved.gameObject().SetActive(true);
    EXPECT_EQ(EventsHitAt({150, 150}), &moved.gameObject());
    moved.gameObject().SetActive(false);

    // Switched on among the leaves, and a leaf taking hits again.
    UiImage& later = MakeImage(*panel, "Later", {100, 100, 200, 200});
    later.gameObject().SetActive(false);
    EXPECT_EQ(EventsHitAt({150, 150}), nullptr);
    later.gameObject().SetActive(true);
    EXPECT_EQ(EventsHitAt({150, 150}), &later.gameObject());
    later.gameObject().SetActive(false);
    EXPECT_EQ(EventsHitAt({150, 150}), nullptr);
    back->SetRaycastTarget(true);
    EXPECT_EQ(EventsHitAt({150, 150}), &back->gameObject());
}
