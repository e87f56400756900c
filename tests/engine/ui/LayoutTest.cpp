/*
 * Checks where layout groups put the children of a panel: stacked, side by side, in a grid, or in
 * a list that grows with its items. Panel builds the usual scene and remembers the children in
 * creation order. A test then adds a group, runs Layout and reads the screen rectangles. Y grows
 * upward, so the first row has the largest y.
 */
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::UiTest;

namespace {

class LayoutTest : public UiTest {
protected:
    // A 400 x 300 panel at the canvas's origin with `count` children of 50 x 40.
    RectTransform& Panel(int count) {
        Canvas& canvas = MakeCanvas();
        RectTransform& panel = Place(canvas, "Panel", {0, 0, 400, 300});
        for (int i = 0; i < count; ++i) {
            // Later calls append to `children` without clearing it, so a test that builds several
            // panels has to empty the list itself.
            RectTransform& child = RectTransform::Create("Child " + std::to_string(i), panel);
            child.SetSizeDelta({50, 40});
            children.push_back(&child);
        }
        return panel;
    }
    std::vector<RectTransform*> children;
};

} // namespace

TEST_F(LayoutTest, VerticalGroupStacksActiveChildrenInOrderFromTheTop) {
    RectTransform& panel = Panel(4);
    auto& group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
    // The padding goes left, bottom, right, top: here 10 from the left and 20 from the top.
    group.SetPadding({10, 0, 0, 20});
    group.SetSpacing(5);
    children[1]->gameObject().SetActive(false);
    children[2]->gameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    children[3]->transform().SetSiblingIndex(0);
    Layout();
    // Order: child 3 (moved first), child 0; child 1 is inactive, child 2 ignored.
    EXPECT_EQ(children[3]->screenRect(), (Rect{10, 240, 50, 40}));
    EXPECT_EQ(children[0]->screenRect(), (Rect{10, 195, 50, 40}));
}

TEST_F(LayoutTest, HorizontalGroupControlsAndExpandsChildSizes) {
    RectTransform& panel = Panel(3);
    auto& group = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetSpacing(10);
    group.SetControlChildSize(true, true);
    group.SetForceExpand(true, true);
    // This preferred width replaces the child's own 50; the other two have no such element and
    // count with their size.
    children[0]->gameObject().AddComponent<LayoutElement>().SetPreferredWidth(80);
    Layout();
    // Preferred widths 80, 50 and 50 with 20 of spacing leave 200 to share among three.
    float extra = (400 - 180 - 20) / 3.0f;
    // 200 / 3 is about 66.67, so the first child is 146.67 wide and the second starts at 156.67,
    // after the spacing of 10.
    EXPECT_NEAR(children[0]->screenRect().width, 80 + extra, 1e-3f);
    EXPECT_NEAR(children[1]->screenRect().x, 80 + extra + 10, 1e-3f);
    // The row has no other child to share the height with, so forced expansion gives each child
    // the panel's full 300.
    EXPECT_EQ(children[2]->screenRect().height, 300);
    EXPECT_NEAR(children[2]->screenRect().x + children[2]->screenRect().width, 400, 1e-3f);
}

TEST_F(LayoutTest, AlignmentCentresTheBlock) {
    RectTransform& panel = Panel(2);
    auto& group = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetChildAlignment(ChildAlignment::MiddleCenter);
    Layout();
    // The block is 100 wide and 40 high, leaving (400 - 100) / 2 = 150 at the side and (300 - 40)
    // / 2 = 130 below.
    EXPECT_EQ(children[0]->screenRect(), (Rect{150, 130, 50, 40}));
    EXPECT_EQ(children[1]->screenRect(), (Rect{200, 130, 50, 40}));
}

TEST_F(LayoutTest, GridFillsRowsFromTheUpperLeft) {
    struct Case {
        GridConstraint constraint;
        int count;
        int columns;
    };
    // Flexible takes what fits and disregards the count: three cells need 3 * 120 + 2 * 10 = 380
    // of 400, and a fourth would not fit. Two fixed rows for five children need 5 / 2 rounded up,
    // 3 columns.
    for (Case c : {Case{GridConstraint::Flexible, 1, 3}, Case{GridConstraint::FixedColumnCount, 2, 2},
                   Case{GridConstraint::FixedRowCount, 2, 3}}) {
        SCOPED_TRACE(static_cast<int>(c.constraint));
        children.clear();
        RectTransform& panel = Panel(5);
        auto& grid = panel.gameObject().AddComponent<GridLayoutGroup>();
        grid.SetCellSize({120, 100});
        grid.SetSpacing({10, 10});
        grid.SetConstraint(c.constraint);
        grid.SetConstraintCount(c.count);
        Layout();
        EXPECT_EQ(grid.ColumnsFor(5), c.columns);
        // The cell size replaces the child's own 50 x 40.
        EXPECT_EQ(children[0]->screenRect(), (Rect{0, 200, 120, 100}));
        EXPECT_EQ(children[1]->screenRect(), (Rect{130, 200, 120, 100}));
        // The first child past the last column starts the second row.
        EXPECT_EQ(children[static_cast<size_t>(c.columns)]->screenRect(), (Rect{0, 90, 120, 100}));
        panel.gameObject().SetActive(false);
    }
}

TEST_F(LayoutTest, FittingGroupGrowsWithItsItems) {
    Canvas& canvas = MakeCanvas();
    RectTransform& list = RectTransform::Create("List", canvas.rectTransform());
    // The list spans the canvas's width and hangs from its top edge. With the pivot at the top
    // too, a fitted height grows downward.
    list.SetAnchors({0, 1}, {1, 1});
    list.SetPivot({0.5f, 1});
    list.SetSizeDelta({0, 0});
    list.SetAnchoredPosition({0, 0});
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(10);
    group.SetPadding({0, 5, 0, 5});
    group.SetFitToContent(false, true);
    for (int i = 0; i < 3; ++i)
        RectTransform::Create("Item", list).SetSizeDelta({100, 50});
    Layout();
    // The height is three items of 50, two gaps of 10 and 5 of padding at each end: 180. The width
    // is not fitted and stays the canvas's 1080.
    EXPECT_EQ(list.size(), Vector2(1080, 180));
    EXPECT_EQ(list.screenRect(), (Rect{0, 1740, 1080, 180}));
    // The preferred width is that of the widest item, 100, even though the list itself is 1080
    // wide.
    EXPECT_EQ(LayoutGroup::PreferredSizeOf(list), Vector2(100, 180));
}
