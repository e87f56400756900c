/*
 * Drives a small three-button menu without a display, feeding it virtual key and gamepad presses
 * and checking where the focus and the highlight arrows go. The fixture starts an engine on a
 * scene built in code, and the tests then step it by hand, so input takes effect when a frame is
 * stepped. Expectations are read from the event system, the input manager and the arrows, and in
 * the first test also from the pixels of a screenshot. The second test loads the menu again to
 * check that the input manager and its arrows are kept while the buttons are replaced.
 */
#include "core/input/HighlightableButtonUI.h"
#include "core/input/HighlightsParentBehavior.h"
#include "core/input/InputManager.h"
#include "core/save/SaveManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Quellhorn;
using namespace Quellhorn::Engine;
using Core::Input::HighlightableButtonUI;
using Core::Input::InputManager;
using Core::Input::InputType;

namespace {

const Color ButtonFace = Color::FromBytes(0x26, 0x46, 0x53);
// The arrow's shaft, as its picture paints it.
const Color ArrowShaft = Color::FromBytes(0x48, 0x95, 0xef);

// A menu of three buttons stacked in a column, with the persistent services the menus rely on,
// as a 540 x 960 phone screen shows it; its buttons count their presses.
struct ButtonMenu {
    // Static, so the counts outlive the scene and carry over between tests in one process; SetUp
    // zeroes them.
    static inline int presses[3] = {0, 0, 0};
    static void Build(Scene& scene) {
        auto& saves = scene.CreateObject("Save Manager").AddComponent<Core::Save::SaveManager>();
        saves.clearSave = true;
        scene.CreateObject("Input Manager").AddComponent<InputManager>();

        RectTransform& root = RectTransform::Create("Menu");
        auto& scaler = root.gameObject().AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        // Half the reference size on a 540 x 960 screen, so one unit is half a pixel: a 300 x 100
        // button comes out 150 x 50 pixels.
        scaler.SetReferenceResolution({1080, 1920});
        root.gameObject().AddComponent<Canvas>();
        for (int i = 0; i < 3; ++i) {
            RectTransform& rect = RectTransform::Create("Button " + std::to_string(i), root);
            rect.SetSizeDelta({300, 100});
            // Offsets of 300, 0 and -300 units put the centres 150 pixels above, at and 150 pixels
            // below the middle of the screen, that is at y 630, 480 and 330.
            rect.SetAnchoredPosition({0, 300.0f - 300.0f * i});
            rect.gameObject().AddComponent<UiImage>().SetColor(ButtonFace);
            auto& button = rect.gameObject().AddComponent<Button>();
            // The index is captured by value because the loop is over by the time a button is
            // pressed.
            button.onClick.Add([i] { ++presses[i]; });
            rect.gameObject().AddComponent<HighlightableButtonUI>();
        }
    }
};

class FocusArrowsScenarioTest : public ::testing::Test {
protected:
    // The data folder and preferences are switched before the engine starts, so the services wake
    // up on the temporary folder. A failed ASSERT here skips the test body, but TearDown still
    // runs.
    void SetUp() override {
        Storage::SetDataFolder(folder.Path());
        Preferences::Reload();
        Screen::SetSize(540, 960);
        SceneManager::Register("Button Menu", &ButtonMenu::Build);
        engine = std::make_unique<Engine::Engine>(MakeHeadlessBackend());
        ASSERT_TRUE(engine->Start("Button Menu"));
        devices = std::make_unique<VirtualDevices>();
        for (int& count : ButtonMenu::presses)
            count = 0;
        engine->Step(0.02);
    }
    void TearDown() override {
        // The devices go before the engine, and the engine before the data folder is set back, so
        // whatever it writes while closing still lands in the temporary folder.
        devices.reset();
        engine.reset();
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
        Storage::SetDataFolder({});
        Preferences::Reload();
    }

    // Searches the live scene by name on each call, so after a reload it gives the new menu's
    // button. The index must be 0 to 2 with the menu loaded, since the match is dereferenced.
    HighlightableButtonUI& ButtonAt(int index) {
        GameObject* object = nullptr;
        for (auto* found : FindObjectsOfType<HighlightableButtonUI>())
            if (found->gameObject().name() == "Button " + std::to_string(index))
                object = &found->gameObject();
        return *object->GetComponent<HighlightableButtonUI>();
    }
    GameObject* Selected() { return UiSystem::Current().events().currentSelectedGameObject(); }
    // One frame with `press` held, then one with it let go.
    template <class Device, class Control> void Tap(Device& device, Control control) {
        device.Press(control);
        engine->Step(0.02);
        device.Release(control);
        engine->Step(0.02);
    }
    // Pixels of the arrow's shaft colour in a screen rectangle (pixels, bottom-left origin).
    int ShaftPixels(const Image& picture, Rect area) const {
        int count = 0;
        // The left and bottom edges count and the right and top ones do not: x 171 with width 24
        // covers columns 171 to 194.
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
                // Image rows run from the top, so y is flipped: in a picture 960 high, y 330 is
                // row 629.
                Pixel p = picture.At(x, picture.height - 1 - y);
                Color c = Color::FromBytes(p.r, p.g, p.b, p.a);
                // A tolerance of 0.08 is about 20 steps of 255 per channel, which lets slightly
                // blended pixels count while the button face, far darker in blue, does not.
                if (std::fabs(c.r - ArrowShaft.r) < 0.08f && std::fabs(c.g - ArrowShaft.g) < 0.08f &&
                    std::fabs(c.b - ArrowShaft.b) < 0.08f)
                    ++count;
            }
        return count;
    }

    Testing::TempFolder folder;
    std::unique_ptr<Engine::Engine> engine;
    std::unique_ptr<VirtualDevices> devices;
};

} // namespace

TEST_F(FocusArrowsScenarioTest, KeysAndAGamepadMoveTheFocusPressAButtonAndTheArrowsFollow) {
    InputManager& input = *InputManager::Instance();
    ASSERT_EQ(input.ActiveInput(), InputType::UIJoystick);
    Core::Input::HighlightsParentBehavior& arrows = *input.Highlights();
    UiSystem::Current().events().SetSelectedGameObject(&ButtonAt(0).gameObject());
    EXPECT_TRUE(ButtonAt(0).IsHighlighted);
    // Until a key or pad is used the arrows exist but are scaled to nothing.
    EXPECT_EQ(arrows.LeftArrow()->transform().localScale(), (Vector3{0, 0, 0}));

    // The down arrow key moves the focus and brings the arrows out.
    Tap(devices->keyboard, Key::DownArrow);
    EXPECT_EQ(input.ActiveInput(), InputType::Keyboard);
    EXPECT_EQ(Selected(), &ButtonAt(1).gameObject());
    EXPECT_FALSE(ButtonAt(0).IsHighlighted);
    EXPECT_TRUE(ButtonAt(1).IsHighlighted);
    EXPECT_EQ(arrows.LeftArrow()->transform().localScale(), (Vector3{1, 1, 1}));

    // The gamepad's d-pad moves it on; its south button presses the focused button.
    Gamepad& pad = devices->ConnectGamepad();
    Tap(pad, GamepadButton::DpadDown);
    EXPECT_EQ(input.ActiveInput(), InputType::Gamepad);
    EXPECT_EQ(Selected(), &ButtonAt(2).gameObject());
    EXPECT_EQ(arrows.HighlightedButton(), &ButtonAt(2));
    Tap(pad, GamepadButton::South);
    EXPECT_EQ(ButtonMenu::presses[2], 1);
    EXPECT_EQ(ButtonMenu::presses[0] + ButtonMenu::presses[1], 0);

    // The picture: an arrow on each side of the focused button, none beside the others. The
    // buttons are 150 x 50 pixels centred at x 270; the arrows 24 pixels wide.
    std::string path = (folder.Path() / "focus.png").string();
    ASSERT_TRUE(engine->backend().Screenshot(*engine, path));
    Image picture;
    ASSERT_TRUE(LoadImageFile(path, picture));
    ASSERT_EQ(picture.width, 540);
    // Button 2 holds the focus, 150 pixels below the middle; button 0 lies as far above it.
    const float focusedY = 480 - 150, firstY = 480 + 150;
    // The button spans x 195 to 345, so the arrows are sought in the 24 pixels beyond either edge.
    // More than 20 of the 576 pixels proves a shaft is drawn without fixing its exact shape.
    EXPECT_GT(ShaftPixels(picture, {195 - 24, focusedY - 12, 24, 24}), 20);
    EXPECT_GT(ShaftPixels(picture, {345, focusedY - 12, 24, 24}), 20);
    EXPECT_EQ(ShaftPixels(picture, {195 - 24, firstY - 12, 24, 24}), 0);
    EXPECT_EQ(ShaftPixels(picture, {345, firstY - 12, 24, 24}), 0);
    // The arrows stand outside the button, not over its face.
    EXPECT_EQ(ShaftPixels(picture, {200, focusedY - 20, 140, 40}), 0);
}

TEST_F(FocusArrowsScenarioTest, TheArrowsOutliveTheMenuTheyServedAndServeTheNextOne) {
    InputManager& input = *InputManager::Instance();
    Core::Input::HighlightsParentBehavior* arrows = input.Highlights();
    Tap(devices->keyboard, Key::Tab);
    UiSystem::Current().events().SetSelectedGameObject(&ButtonAt(1).gameObject());
    ASSERT_NE(arrows->LeftArrow(), nullptr);

    // The same menu loaded again: its services find the kept ones and leave, its buttons are new.
    auto load = SceneManager::LoadSceneAsync("Button Menu");
    // At most 20 frames, so a load that never finishes fails the next check instead of hanging the
    // test.
    for (int frame = 0; frame < 20 && !load->isDone(); ++frame)
        engine->Step(0.02);
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(InputManager::Instance(), &input);
    ASSERT_EQ(input.Highlights(), arrows);
    // The highlighted button went with the old menu, so the kept arrows must refer to nothing
    // until a new button is selected.
    EXPECT_EQ(arrows->HighlightedButton(), nullptr);
    EXPECT_EQ(arrows->LeftArrow(), nullptr);

    UiSystem::Current().events().SetSelectedGameObject(&ButtonAt(0).gameObject());
    Tap(devices->keyboard, Key::DownArrow);
    EXPECT_EQ(arrows->HighlightedButton(), &ButtonAt(1));
    ASSERT_NE(arrows->LeftArrow(), nullptr);
    EXPECT_EQ(arrows->LeftArrow()->transform().localScale(), (Vector3{1, 1, 1}));
}
