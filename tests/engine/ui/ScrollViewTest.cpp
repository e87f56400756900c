#include "engine/ui/ScrollView.h"

#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::UiTest;

namespace {

// A viewport 400 x 500 at (100, 100) over a column of ten 100-high items spaced 10 apart
// (content 1090 high), its top at the viewport's top.
class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas();
        RectTransform& view = Place(canvas, "View", {100, 100, 400, 500});
        view.gameObject().AddComponent<RectMask>();
        scroll = &view.gameObject().AddComponent<ScrollView>();
        content = &RectTransform::Create("Content", view);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        auto& column = content->gameObject().AddComponent<VerticalLayoutGroup>();
        column.SetSpacing(10);
        column.SetControlChildSize(false, false);
        column.SetFitToContent(false, true);
        for (int i = 0; i < 10; ++i) {
            UiImage& item = MakeImage(*content, "Item " + std::to_string(i), {0, 0, 400, 100});
            items.push_back(&item.rectTransform());
        }
        scroll->SetContent(content);
        Layout();
    }
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> items;
};

} // namespace

TEST_F(ScrollViewTest, ScrollsAnItemIntoViewByTheLeastMove) {
    EXPECT_EQ(content->size().y, 1090);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
    // Item 6 spans 660..760 below the top; the view shows 0..500.
    scroll->ScrollIntoView(*items[6]);
    Layout();
    EXPECT_NEAR(content->anchoredPosition().y, 260, 1e-3f);
    EXPECT_NEAR(items[6]->screenRect().y, 100, 1e-3f);
    // Already in view: nothing moves.
    scroll->ScrollIntoView(*items[4]);
    EXPECT_NEAR(content->anchoredPosition().y, 260, 1e-3f);
    // Above the view: its top comes to the view's top.
    scroll->ScrollIntoView(*items[1]);
    Layout();
    EXPECT_NEAR(content->anchoredPosition().y, 110, 1e-3f);
    EXPECT_NEAR(items[1]->screenRect().y + items[1]->screenRect().height, 600, 1e-3f);
}

TEST_F(ScrollViewTest, ClampsAndReportsNormalisedPositions) {
    std::vector<float> reported;
    scroll->onValueChanged.Add([&](Vector2 value) { reported.push_back(value.y); });
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 590, 1e-3f);
    scroll->MoveContent({0, 1000});
    EXPECT_NEAR(content->anchoredPosition().y, 590, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 295, 1e-3f);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_NEAR(reported[2], 0.5f, 1e-4f);
    // Moved from code past the top, the content is clamped by the next layout.
    content->SetAnchoredPosition({0, -50});
    Layout();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollViewTest, TheWheelScrollsBySensitivityAndClippedItemsTakeNoHits) {
    scroll->SetScrollSensitivity(30);
    input().SetPointer(-1, {300, 300}, false);
    input().Scroll(-1, {0, -2});
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 60, 1e-3f);
    input().Scroll(-1, {0, 1});
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 30, 1e-3f);
    // Item 4 now spans 190 down to 90 on the screen, past the view's bottom edge at 100.
    Layout();
    EXPECT_EQ(UiSystem::Current().Raycast({300, 95}), nullptr);
    EXPECT_EQ(UiSystem::Current().Raycast({300, 101}), &items[4]->gameObject());
}
