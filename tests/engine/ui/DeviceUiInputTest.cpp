/*
 * Checks that virtual mouse, touch and keyboard input reaches UI buttons as clicks, selection and
 * navigation. A test changes a device's state and then steps frames, since the UI acts on input
 * while a frame runs, and the fixture counts the clicks of each button. Mouse and touch need just
 * the device, while the keyboard test also hands the UI an action map.
 */
#include "engine/ui/DeviceUiInput.h"

#include "engine/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::UiTest;

namespace {

// Two buttons, one above the other, driven by the input service's virtual devices.
class DeviceUiInputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Without a source set here, the UI takes its input from the devices that the tests add.
        UiSystem::Current().SetInputSource(nullptr);
        Canvas& canvas = MakeCanvas();
        top = &MakeImage(canvas.rectTransform(), "Top", {100, 300, 200, 100})
                   .gameObject()
                   .AddComponent<Button>();
        bottom = &MakeImage(canvas.rectTransform(), "Bottom", {100, 100, 200, 100})
                      .gameObject()
                      .AddComponent<Button>();
        top->onClick.Add([this] { ++topClicks; });
        bottom->onClick.Add([this] { ++bottomClicks; });
        Step();
    }
    void TearDown() override {
        // The map given to the device input belongs to the asset, so it is taken away before the
        // asset is destroyed; otherwise the UI would hold a dangling pointer.
        UiSystem::Current().deviceInput().SetActions(nullptr);
        asset.reset();
        UiTest::TearDown();
    }
    Button* top = nullptr;
    Button* bottom = nullptr;
    int topClicks = 0, bottomClicks = 0;
    std::unique_ptr<InputActionAsset> asset;
};

} // namespace

TEST_F(DeviceUiInputTest, TheMouseClicksEvenWithinOneFrame) {
    Mouse& mouse = InputSystem::Current().AddMouse();
    mouse.MoveTo({150, 350});
    Step();
    mouse.SetButton(MouseButton::Left, true);
    Step();
    mouse.SetButton(MouseButton::Left, false);
    Step();
    EXPECT_EQ(topClicks, 1);
    mouse.MoveTo({150, 150});
    // Press and release both happen before the next frame, so looking only at the button's final
    // state would miss the click.
    mouse.SetButton(MouseButton::Left, true);
    mouse.SetButton(MouseButton::Left, false);
    Steps(2);
    EXPECT_EQ(bottomClicks, 1);
    EXPECT_EQ(EventSystem::Current().currentSelectedGameObject(), &bottom->gameObject());
}

TEST_F(DeviceUiInputTest, EachFingerIsAPointer) {
    Touchscreen& screen = InputSystem::Current().AddTouchscreen();
    screen.BeginTouch(7, {150, 350});
    screen.BeginTouch(8, {150, 150});
    Step();
    // Finger 8 is still down on the lower button, so lifting finger 7 must click the upper one
    // alone.
    screen.EndTouch(7, {150, 350});
    Step();
    Step();
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);
    screen.EndTouch(8, {150, 150});
    Steps(2);
    EXPECT_EQ(bottomClicks, 1);
}

TEST_F(DeviceUiInputTest, TheUiMapNavigatesAndSubmits) {
    LogCapture quiet;
    asset = InputActionAsset::FromFile(std::string(QH_FIXTURES_DIR) + "/input/test_actions.json");
    asset->Enable();
    UiSystem::Current().deviceInput().SetActions(asset->FindMap("UI"));
    Keyboard& keys = InputSystem::Current().AddKeyboard();
    // Navigation moves on from the selected object, so one has to be chosen before the arrow key
    // can lead to the lower button.
    top->Select();
    keys.Press(Key::DownArrow);
    Step();
    keys.Release(Key::DownArrow);
    Step();
    EXPECT_EQ(EventSystem::Current().currentSelectedGameObject(), &bottom->gameObject());
    keys.Press(Key::Enter);
    Step();
    keys.Release(Key::Enter);
    Step();
    EXPECT_EQ(bottomClicks, 1);
    EXPECT_EQ(topClicks, 0);
}
