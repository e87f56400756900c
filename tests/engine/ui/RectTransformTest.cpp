/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a
 * rectangle on the screen, and that later changes to the tree reach rectangles that were already
 * measured. Most tests build a small tree with the fixture's helpers, run Layout() and compare
 * screenRect(). Several read size() or position() with no layout in between, so those values must
 * be right without one. The last two tests compare activeChildRects() with a list built on the
 * spot after a run of changes. Screen size and safe area are global state, which the fixture puts
 * back after each test.
 */
#include "engine/ui/RectTransform.h"

#include "engine/render/Camera.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::UiTest;

namespace {

class RectTransformTest : public UiTest {};

// Compares each component on its own, so a failure names the edge or size that is off. The default
// tolerance takes up float rounding from scaling; the camera test passes a wider one because its
// points go to world units and back.
void ExpectRect(Rect actual, Rect expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Sees the world through a camera centred on (2, 3) at 100 pixels per unit on a 1080 x 1920
// screen.
class FakeCamera : public ICanvasCamera {
public:
    // One world unit is 100 pixels: (2, 3) lands on the screen's centre (540, 960) and (3, 3) on
    // (640, 960). The depth is dropped.
    Vector2 WorldToScreenPoint(Vector3 world) const override {
        return {(world.x - 2) * 100 + 540, (world.y - 3) * 100 + 960};
    }
    // The exact inverse of WorldToScreenPoint for points at depth 0; a point at another depth
    // comes back on that plane.
    Vector3 ScreenToWorldPoint(Vector2 screen) const override {
        return {(screen.x - 540) / 100 + 2, (screen.y - 960) / 100 + 3, 0};
    }
};

} // namespace

// Runs one element through a table of screens and anchor settings. With the same anchor twice,
// sizeDelta is the size itself; with spread anchors it is added to the span between them, so -40
// across a 1080 wide parent gives 1040. The pivot point lies at the anchor plus the anchored
// position, and the canvas scale applies to all of it.
TEST_F(RectTransformTest, AnchorsAndPivotsPlaceRectsUnderScreenSizesAndScaleFactors) {
    struct Case {
        const char* name;
        int width, height;
        float match;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        // The expected rectangle in screen pixels, from the bottom-left corner. At scale 0.5 on
        // 540 x 960 the top-right case puts its pivot at (540 - 5, 960 - 10) and its size at 50 x
        // 25, hence (485, 925).
        Rect screen;
    };
    // The match picks the scale between the width and height ratios. On 2160 x 1920 the width
    // ratio is 2 and the height ratio 1, so match 1 leaves sizes unscaled. On 1080 x 960 the
    // ratios are 1 and 0.5, and match 0.5 gives the square root of 0.5, about 0.7071, which makes
    // 200 units 141.421 pixels.
    const Case cases[] = {
        {"centred at scale 1",
         1080,
         1920,
         0,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {490, 935, 100, 50}},
        {"top-right corner at scale 0.5",
         540,
         960,
         0,
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {485, 925, 50, 25}},
        {"stretched with offsets on a tall phone",
         1080,
         2400,
         0,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-40, -60},
         {10, 20, 1040, 2340}},
        {"matching height on a wide screen",
         2160,
         1920,
         1,
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 5},
         {10, 10},
         {5, 5, 10, 10}},
        {"half-way match takes the geometric mean",
         1080,
         960,
         0.5f,
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 100},
         {200, 100},
         {469.289f, 70.711f, 141.421f, 70.711f}},
        {"bottom stretch keeps its height",
         1080,
         1920,
         0,
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {-100, 80},
         {50, 0, 980, 80}},
    };
    Canvas& canvas = MakeCanvas({1080, 1920}, 0);
    auto& scaler = *canvas.gameObject().GetComponent<CanvasScaler>();
    RectTransform& element = RectTransform::Create("Element", canvas.rectTransform());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.width, c.height);
        scaler.SetMatchWidthOrHeight(c.match);
        Layout();
        // One element serves every case, so all four settings are written each time and nothing
        // carries over from the case before.
        element.SetAnchors(c.anchorMin, c.anchorMax);
        element.SetPivot(c.pivot);
        element.SetSizeDelta(c.sizeDelta);
        element.SetAnchoredPosition(c.position);
        Layout();
        ExpectRect(element.screenRect(), c.screen);
        Vector3 corners[4];
        element.GetWorldCorners(corners);
        // Corner 0 is the bottom-left and corner 2 the top-right. On this overlay canvas world
        // units are screen pixels, so the corners can be held against the same rectangle.
        EXPECT_NEAR(corners[0].x, c.screen.x, 0.01f);
        EXPECT_NEAR(corners[2].y, c.screen.y + c.screen.height, 0.01f);
    }
}

TEST_F(RectTransformTest, KeepsAnchoredPositionWhenTheParentResizes) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = Place(canvas, "Panel", {0, 0, 400, 300});
    RectTransform& badge = RectTransform::Create("Badge", panel);
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetSizeDelta({20, 20});
    badge.SetAnchoredPosition({-15, -15});
    Layout();
    // The badge hangs from the panel's top-right corner by its centre: 400 - 15 - 10 = 375 and 300
    // - 15 - 10 = 275.
    ExpectRect(badge.screenRect(), {375, 275, 20, 20});

    // Growing the panel by 200 each way moves the badge by 200 each way. The anchored position is
    // read before and after the layout, because neither the resize nor the layout may write the
    // new placement back into it.
    panel.SetSizeDelta({600, 500});
    EXPECT_EQ(badge.anchoredPosition(), Vector2(-15, -15));
    Layout();
    ExpectRect(badge.screenRect(), {575, 475, 20, 20});
    EXPECT_EQ(badge.anchoredPosition(), Vector2(-15, -15));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlacementAndReanchors) {
    // The focus arrows: placed on a button's left edge, then moved under another parent.
    Canvas& canvas = MakeCanvas();
    RectTransform& button = Place(canvas, "Button", {300, 800, 200, 100});
    RectTransform& presenter = Place(canvas, "Presenter", {0, 0, 1080, 1920});
    RectTransform& arrow = RectTransform::Create("Arrow", presenter);
    arrow.SetSizeDelta({10, 10});
    arrow.transform().SetParent(&button.transform(), false);
    arrow.transform().ResetLocal();
    arrow.SetAnchors({0, 0.5f}, {0, 0.5f});
    arrow.SetAnchoredPosition({0, 0});
    // The middle of the button's left edge is (300, 800 + 50). It is read before any layout, so
    // the new anchors must already show in the world position.
    Vector3 onEdge = arrow.transform().position();
    EXPECT_NEAR(onEdge.x, 300, 1e-3f);
    EXPECT_NEAR(onEdge.y, 850, 1e-3f);

    // With true the world position is kept while the anchors now refer to the much larger
    // presenter, so the anchored position has to be worked out anew. The layout that follows must
    // not pull the arrow back to its old offset; its 10 x 10 box stays centred on (300, 850).
    arrow.transform().SetParent(&presenter.transform(), true);
    Layout();
    EXPECT_NEAR(arrow.transform().position().x, 300, 1e-3f);
    EXPECT_NEAR(arrow.transform().position().y, 850, 1e-3f);
    ExpectRect(arrow.screenRect(), {295, 845, 10, 10});
}

// Only the branch changes parent, so the leaf has to learn of it through its ancestor. Insets of
// 10 on every side turn 100 x 100 into 80 x 80 and then 500 x 300 into 480 x 280, without a layout
// in between.
TEST_F(RectTransformTest, ABranchMovedUnderAnotherParentMeasuresItsDescendantsAgain) {
    Canvas& canvas = MakeCanvas();
    RectTransform& small = Place(canvas, "Small", {0, 0, 100, 100});
    RectTransform& large = Place(canvas, "Large", {0, 0, 500, 300});
    RectTransform& branch = RectTransform::Create("Branch", small);
    branch.Stretch();
    RectTransform& leaf = RectTransform::Create("Leaf", branch);
    leaf.Stretch(10, 10, 10, 10);
    EXPECT_EQ(leaf.size(), Vector2(80, 80));
    branch.transform().SetParent(&large.transform(), false);
    EXPECT_EQ(leaf.size(), Vector2(480, 280));
}

// The walk keeps each element's children and parent between layouts: it must see a child added
// later, an object that gets its RectTransform later, one that loses it, and a parent that
// gets one after its child was measured.
TEST_F(RectTransformTest, LayoutsSeeChildrenAndRectTransformsThatCameLater) {
    // The first layout runs while the panel has no children, so whatever the walk keeps for it is
    // out of date as soon as one is added.
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = Place(canvas, "Panel", {100, 100, 400, 300});
    Layout();
    RectTransform& added = Place(panel, "Added", {10, 20, 30, 40});
    GameObject& plain = GameObject::Create("Plain", panel.transform());
    Layout();
    ExpectRect(added.screenRect(), {110, 120, 30, 40});

    // Plain was laid out once as a bare object; gaining a rectangle must bring it into the walk,
    // at the panel's corner plus its own offset: (100 + 50, 100 + 60).
    RectTransform& late = plain.AddComponent<RectTransform>();
    late.SetAnchors({0, 0}, {0, 0});
    late.SetPivot({0, 0});
    late.SetSizeDelta({5, 5});
    late.SetAnchoredPosition({50, 60});
    Layout();
    ExpectRect(late.screenRect(), {150, 160, 5, 5});

    // The layout after the removal must get by without the rectangle it visited last time, while
    // the object itself lives on.
    Destroy(late);
    Step();
    Layout();
    EXPECT_EQ(plain.GetComponent<RectTransform>(), nullptr);

    GameObject& holder = GameObject::Create("Holder", panel.transform());
    // This overload takes a plain Transform, so the child can exist before its parent has a
    // rectangle. Stretched over nothing it measures (0, 0), and that result must not stick once
    // the holder gains a rectangle.
    RectTransform& inside = RectTransform::Create("Inside", &holder.transform());
    inside.Stretch();
    EXPECT_EQ(inside.size(), Vector2(0, 0)) << "no parent rectangle yet";
    RectTransform& holderRect = holder.AddComponent<RectTransform>();
    holderRect.SetSizeDelta({70, 80});
    EXPECT_EQ(inside.parentRect(), &holderRect);
    EXPECT_EQ(inside.size(), Vector2(70, 80));
}

// Offsets are measured from the anchors: the minimum runs inwards as (6, 2), the maximum as (-6,
// -2), which leaves 190 - 12 by 42 - 4. SetSize must reach an absolute size even with stretched
// anchors, here by a size delta of (100 - 190, 20 - 42).
TEST_F(RectTransformTest, OffsetsAndSizeFollowTheAnchors) {
    Canvas& canvas = MakeCanvas();
    RectTransform& button = Place(canvas, "Button", {0, 0, 190, 42});
    RectTransform& label = RectTransform::Create("Label", button);
    label.Stretch(6, 2, 6, 2);
    EXPECT_EQ(label.size(), Vector2(178, 38));
    EXPECT_EQ(label.offsetMin(), Vector2(6, 2));
    EXPECT_EQ(label.offsetMax(), Vector2(-6, -2));
    label.SetSize({100, 20});
    EXPECT_EQ(label.size(), Vector2(100, 20));
}

TEST_F(RectTransformTest, ConvertsScreenPointsThroughOverlayAndCameraCanvases) {
    FakeCamera fake;
    // A render camera with the same view: centred on (2, 3), 9.6 units up and down.
    GameObject& holder = GameObject::Create("Camera");
    holder.transform().SetPosition({2, 3, -10});
    auto& camera = holder.AddComponent<Camera>();
    // The orthographic size is half the height: 9.6 units up and down make 19.2 units over 1920
    // pixels, the same 100 pixels per unit as FakeCamera. That lets all three canvases share one
    // set of expected numbers.
    camera.SetOrthographicSize(9.6f);
    Canvas& overlay = MakeCanvas();
    Canvas& viewed = MakeCanvas();
    Canvas& filmed = MakeCanvas();
    viewed.SetRenderMode(RenderMode::ScreenSpaceCamera);
    viewed.SetWorldCamera(&fake);
    filmed.SetRenderMode(RenderMode::ScreenSpaceCamera);
    filmed.SetRenderCamera(&camera);
    RectTransform* rects[] = {&Place(overlay, "A", {100, 200, 300, 400}),
                              &Place(viewed, "B", {100, 200, 300, 400}),
                              &Place(filmed, "C", {100, 200, 300, 400})};
    Layout();
    for (RectTransform* rect : rects) {
        SCOPED_TRACE(rect->gameObject().name());
        const ICanvasCamera* through = rect->canvas()->camera();
        // Through a camera the canvas lies in world units, yet covers the same pixels.
        ExpectRect(rect->screenRect(), {100, 200, 300, 400}, 0.05f);
        // The left edge at pixel 100 lies at (100 - 540) / 100 + 2 = -2.4 world units; a value
        // near 100 would mean the canvas was still placed in pixels.
        if (through) {
            EXPECT_LT(std::fabs(rect->transform().position().x), 20.0f);
        }
        Vector2 local;
        // Local points are measured from the pivot, which Place() puts at the bottom-left corner:
        // (250 - 100, 600 - 200) is (150, 400).
        ASSERT_TRUE(rect->ScreenPointToLocalPoint({250, 600}, through, local));
        EXPECT_NEAR(local.x, 150, 0.05f);
        EXPECT_NEAR(local.y, 400, 0.05f);
        EXPECT_TRUE(rect->ContainsScreenPoint({101, 201}, through));
        EXPECT_FALSE(rect->ContainsScreenPoint({99, 201}, through));
        Vector2 screen = RectTransform::WorldToScreenPoint(through, rect->transform().position());
        EXPECT_NEAR(screen.x, 100, 0.05f);
        EXPECT_NEAR(screen.y, 200, 0.05f);
    }
    // The canvas holds a bare pointer to a local that ends with this test body, so it is cleared
    // before the canvas can outlive it. The render camera is destroyed instead, and the canvas
    // must then report no camera.
    viewed.SetWorldCamera(nullptr);
    Destroy(holder);
    Step();
    EXPECT_EQ(filmed.camera(), nullptr);
}

// With no extent left, no local point maps to the screen point, so the conversion has to return
// false even though (5, 5) lies inside the unscaled rectangle.
TEST_F(RectTransformTest, ZeroScaleHasNoLocalPoint) {
    Canvas& canvas = MakeCanvas();
    RectTransform& hidden = Place(canvas, "Hidden", {0, 0, 10, 10});
    hidden.transform().SetLocalScale({0, 0, 0});
    Vector2 local;
    EXPECT_FALSE(hidden.ScreenPointToLocalPoint({5, 5}, nullptr, local));
}

TEST_F(RectTransformTest, SafeAreaIsSettableAndFollowsTheScreenUntilSet) {
    Screen::SetSize(1080, 2400);
    EXPECT_EQ(SafeArea::rect(), (Rect{0, 0, 1080, 2400}));
    SafeArea::Set({0, 0, 1080, 2280});
    // A safe area that was set stays put when the screen changes; after Reset() it is the whole
    // screen again, at the current size.
    Screen::SetSize(1080, 2340);
    EXPECT_EQ(SafeArea::rect(), (Rect{0, 0, 1080, 2280}));
    SafeArea::Reset();
    EXPECT_EQ(SafeArea::rect(), (Rect{0, 0, 1080, 2340}));
    // Zero and negative sizes are raised to 1, so neither dimension can be zero.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
}

// The list of active children, kept by the children's own activation, matches the children as
// they are after each kind of change, in child order.
TEST_F(RectTransformTest, ActiveChildrenFollowActivationDestructionMovesAndOrder) {
    Canvas& canvas = MakeCanvas();
    RectTransform& parent = Place(canvas, "Parent", {0, 0, 500, 500});
    RectTransform& other = Place(canvas, "Other", {0, 0, 500, 500});
    std::vector<RectTransform*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(&Place(parent, "Child " + std::to_string(i), {float(i) * 10, 0, 10, 10}));
    auto expectMatches = [&](const char* step) {
        SCOPED_TRACE(step);
        std::vector<RectTransform*> active;
        // The expected list is rebuilt from childRects() at every step, skipping empty entries, so
        // it follows the current child order and never touches a destroyed entry of made.
        for (RectTransform* child : parent.childRects())
            if (child && child->gameObject().activeInHierarchy())
                active.push_back(child);
        EXPECT_EQ(parent.activeChildRects(), active);
    };
    expectMatches("made");
    made[1]->gameObject().SetActive(false);
    made[4]->gameObject().SetActive(false);
    expectMatches("two deactivated");
    made[1]->gameObject().SetActive(true);
    expectMatches("one back");
    Destroy(made[2]->gameObject());
    Step();
    expectMatches("one destroyed");
    // Four siblings are left beside child 0, so index 4 is the last place: it goes from first to
    // last in the list without any change in activity.
    made[0]->transform().SetSiblingIndex(4);
    expectMatches("reordered");
    // The disabled rectangle must still pass on that its object went inactive, or the list would
    // keep child 3.
    made[3]->SetEnabled(false);
    made[3]->gameObject().SetActive(false);
    expectMatches("deactivated while its rectangle is disabled");
    made[3]->SetEnabled(true);
    made[3]->gameObject().SetActive(true);
    expectMatches("enabled and active again");
    // Away and back between two looks, its activity changed while it was away.
    RectTransform& last = Place(parent, "Last", {60, 0, 10, 10});
    expectMatches("one added");
    last.transform().SetParent(&other.transform(), false);
    last.gameObject().SetActive(false);
    last.transform().SetParent(&parent.transform(), false);
    expectMatches("moved away and back");
    // Child 5 is switched off while the parent already makes it inactive in the hierarchy, so its
    // own switch changes nothing at that moment. It must still be missing when the parent returns.
    last.gameObject().SetActive(true);
    parent.gameObject().SetActive(false);
    made[5]->gameObject().SetActive(false);
    parent.gameObject().SetActive(true);
    expectMatches("parent deactivated around a change");
}

// A pool of numbers under one canvas: many children turning on and off between two looks, on
// both sides of every 64th child, come back in child order.
TEST_F(RectTransformTest, ActiveChildrenOfABigPoolKeepChildOrderAcrossBursts) {
    Canvas& canvas = MakeCanvas();
    RectTransform& parent = Place(canvas, "Numbers", {0, 0, 500, 500});
    std::vector<RectTransform*> made;
    for (int i = 0; i < 200; ++i)
        made.push_back(&Place(parent, "Number " + std::to_string(i), {0, 0, 10, 10}));
    auto expectActive = [&](const std::vector<int>& indices, const char* step) {
        SCOPED_TRACE(step);
        std::vector<RectTransform*> expected;
        for (int i : indices)
            expected.push_back(made[static_cast<size_t>(i)]);
        EXPECT_EQ(parent.activeChildRects(), expected);
    };
    // The pool starts with all children off, so later lists hold only what the bursts turn on.
    for (RectTransform* child : made)
        child->gameObject().SetActive(false);
    expectActive({}, "all parked");
    // Turned on out of order on purpose: the result must follow child order, not the order of
    // activation. 63 and 64, and 127 and 128, lie on either side of a multiple of 64.
    for (int i : {130, 63, 0, 64, 199, 127, 128})
        made[static_cast<size_t>(i)]->gameObject().SetActive(true);
    expectActive({0, 63, 64, 127, 128, 130, 199}, "a burst handed out");
    made[64]->gameObject().SetActive(false);
    made[199]->gameObject().SetActive(false);
    // Child 65 goes on and off before anyone looks, so the two changes must cancel out and leave
    // no trace in the list.
    made[65]->gameObject().SetActive(true);
    made[65]->gameObject().SetActive(false);
    made[1]->gameObject().SetActive(true);
    expectActive({0, 1, 63, 127, 128, 130}, "some given back, one out and back between looks");
}
