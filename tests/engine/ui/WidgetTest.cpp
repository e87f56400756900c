/*
 * Drives a toggle and a slider through simulated pointer, submit and navigation input, stepping
 * the engine so that the input is handled. A listener logs the changes in order, so a silent or
 * ignored set shows up as a missing entry.
 */
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::UiTest;

namespace {

class WidgetTest : public UiTest {};

} // namespace

TEST_F(WidgetTest, ToggleFlipsOnClickAndSubmitAndShowsItsCheck) {
    Canvas& canvas = MakeCanvas();
    UiImage& box = MakeImage(canvas.rectTransform(), "Toggle", {100, 100, 80, 80});
    auto& toggle = box.gameObject().AddComponent<Toggle>();
    UiImage& check = MakeImage(box.rectTransform(), "Check", {10, 10, 60, 60});
    // The click at 140, 140 falls on the check as well, so only the box may take raycasts.
    check.SetRaycastTarget(false);
    toggle.SetGraphic(&check);
    std::vector<bool> changes;
    toggle.onValueChanged.Add([&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(check.enabled());
    Step();
    Click({140, 140});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());
    input().PressSubmit();
    Step();
    toggle.SetIsOn(false);
    toggle.SetIsOnWithoutNotify(true);
    // The click logs true and the submit false; setting false again changes nothing, and the last
    // set is silent.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    toggle.SetInteractable(false);
    Click({140, 140});
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    Canvas& canvas = MakeCanvas();
    UiImage& track = MakeImage(canvas.rectTransform(), "Slider", {100, 100, 400, 40});
    auto& slider = track.gameObject().AddComponent<Slider>();
    RectTransform& fillArea = RectTransform::Create("Fill Area", track.rectTransform());
    fillArea.Stretch();
    UiImage& fill = MakeImage(fillArea, "Fill", {0, 0, 0, 0});
    fill.rectTransform().SetSizeDelta({0, 0});
    fill.SetRaycastTarget(false);
    slider.SetFillRect(&fill.rectTransform());
    slider.SetRange(0, 10);
    std::vector<float> values;
    slider.onValueChanged.Add([&](float value) { values.push_back(value); });
    Step();
    input().SetPointer(-1, {200, 120}, true);
    Step();
    // The track runs from 100 to 500, so 200 is a quarter of the way: 2.5 of 10.
    EXPECT_NEAR(slider.value(), 2.5f, 1e-4f);
    input().SetPointer(-1, {400, 120}, true);
    Step();
    input().SetPointer(-1, {900, 120}, false);
    Step();
    // The release at 900 does not move the slider; it keeps the 7.5 from 400.
    EXPECT_NEAR(slider.value(), 7.5f, 1e-4f);
    Layout();
    EXPECT_NEAR(fill.rectTransform().screenRect().width, 300, 1e-3f);

    slider.SetWholeNumbers(true);
    slider.Select();
    input().SetNavigation({-1, 0});
    Step();
    EXPECT_EQ(slider.value(), 7);
    slider.SetValue(-5);
    slider.SetValue(std::nanf(""));
    EXPECT_EQ(slider.value(), 0);
    // Whole numbers turn 7.5 into 8 with a notice, the navigation gives 7, -5 is clamped to 0 and
    // the NaN is ignored.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 8, 7, 0}));
}
