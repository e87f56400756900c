/*
 * Runs the input service against virtual devices and checks which kind of input is active, what
 * movement results, and how the on-screen stick, the UI actions and the rumble follow. A typical
 * test makes the service, changes a device and calls Step(), after which the new state can be
 * read. The fixture's listener writes each switch into `changes` as a from/to pair. Tables that
 * depend on the start mode call Restart() for each row, which replaces the engine and the devices,
 * so pointers to a gamepad or a service are valid for one row only.
 */
#include "core/input/InputManager.h"

#include "core/input/HighlightsParentBehavior.h"
#include "core/input/InputGamepadRumble.h"
#include "core/input/JoystickBehavior.h"
#include "core/vibration/VibrationManager.h"
#include "engine/Log.h"
#include "run/shell/GameController.h"
#include "tests/core/input/InputTestFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Input;
using Engine::GamepadButton;
using Engine::Key;
using Engine::MouseButton;
using Engine::Vector2;

namespace {

// A test body is a class derived from this one and can't reach protected members through a plain
// InputManagerTest reference. The lambdas in the tables do just that, so what they use has to be
// public here.
class InputManagerTest : public Testing::InputServiceTest {
public:
    // The case tables below drive the devices through the fixture.
    using InputServiceTest::devices;
    // Presses and lets go of a key, a frame each; the service is then in keyboard mode.
    void TapKey(Key key) {
        devices->keyboard.Press(key);
        Step();
        devices->keyboard.Release(key);
        Step();
    }
};

TEST(InputAssetTest, TheEmbeddedSetHasTheGamesMapsActionsAndSchemes) {
    // Created before the asset so that errors logged while the asset is being built are counted at
    // the end.
    Engine::LogCapture log;
    InputAsset asset;
    EXPECT_EQ(asset.asset().name(), "Input Asset");
    EXPECT_EQ(asset.asset().version(), 1);
    std::vector<std::string> maps;
    for (const auto& map : asset.asset().maps())
        maps.push_back(map->name());
    EXPECT_EQ(maps, (std::vector<std::string>{"UI", "Gameplay", "GamepadDetection"}));
    for (Engine::InputAction* action :
         {asset.UI.Navigate, asset.UI.Submit, asset.UI.Cancel, asset.UI.Point, asset.UI.Click,
          asset.UI.ScrollWheel, asset.UI.MiddleClick, asset.UI.RightClick, asset.UI.TrackedDevicePosition,
          asset.UI.TrackedDeviceOrientation, asset.UI.Settings, asset.UI.Back, asset.Gameplay.Movement,
          asset.GamepadDetection.Detection})
        EXPECT_NE(action, nullptr);
    EXPECT_EQ(asset.UI.Settings->type(), Engine::InputActionType::Button);
    EXPECT_EQ(asset.Gameplay.Movement->type(), Engine::InputActionType::Value);
    EXPECT_TRUE(asset.Gameplay.Movement->initialStateCheck());
    EXPECT_EQ(asset.GamepadDetection.Detection->bindings().size(), 25u);
    // These two stop the test on null, because the lines below read through the pointers.
    ASSERT_NE(asset.KeyboardScheme(), nullptr);
    ASSERT_NE(asset.GamepadScheme(), nullptr);
    EXPECT_EQ(asset.KeyboardScheme()->devices.size(), 2u);
    EXPECT_EQ(asset.GamepadScheme()->bindingGroup, "Gamepad");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(InputManagerTest, TheStartModeComesFromTheDevicesNotTheRecord) {
    for (bool gamepad : {false, true}) {
        Restart();
        // Keyboard is the right answer in neither round, so a service that restored the record
        // would fail both. The service must also overwrite the record with the mode it chose.
        saves->GetSave<InputSave>(InputSave::SAVE_NAME)->activeInput = InputType::Keyboard;
        if (gamepad)
            devices->ConnectGamepad();
        // The start mode is settled while the service is made, so the gamepad has to be connected
        // before this call. The listener is added after that, and an empty `changes` means that
        // the first frame brings no further switch.
        InputManager& input = MakeInput();
        EXPECT_EQ(input.ActiveInput(), gamepad ? InputType::Gamepad : InputType::UIJoystick);
        EXPECT_EQ(saves->GetSave<InputSave>(InputSave::SAVE_NAME)->activeInput, input.ActiveInput());
        EXPECT_TRUE(changes.empty());
    }
}

TEST_F(InputManagerTest, EachDeviceSwitchesTheKindOnceWithItsPair) {
    using C = Change;
    const struct Case {
        const char* name;
        bool gamepadAtStart;
        // Brings the service into the mode the case starts from.
        std::function<void(InputManagerTest&)> before;
        // The input of the one frame under test.
        std::function<void(InputManagerTest&, Engine::Gamepad*)> act;
        // The switches in the order they must fire; an empty list means that the input must not
        // switch at all.
        std::vector<C> expected;
        InputType after;
    } cases[] = {
        {"a key in stick mode",
         false,
         {},
         [](auto& t, auto*) { t.devices->keyboard.Press(Key::W); },
         {{InputType::UIJoystick, InputType::Keyboard}},
         InputType::Keyboard},
        {"a click in keyboard mode",
         false,
         [](auto& t) { t.TapKey(Key::Space); },
         [](auto& t, auto*) { t.devices->mouse.SetButton(MouseButton::Left, true); },
         {{InputType::Keyboard, InputType::UIJoystick}},
         InputType::UIJoystick},
        {"a touch in keyboard mode",
         false,
         [](auto& t) { t.TapKey(Key::Space); },
         [](auto& t, auto*) {
             t.devices->touchscreen.BeginTouch(1, {100, 100});
         },
         {{InputType::Keyboard, InputType::UIJoystick}},
         InputType::UIJoystick},
        {"a gamepad button in keyboard mode",
         true,
         [](auto& t) { t.TapKey(Key::Space); },
         [](auto&, auto* pad) { pad->Press(GamepadButton::South); },
         {{InputType::Keyboard, InputType::Gamepad}},
         InputType::Gamepad},
        {"a gamepad button in gamepad mode",
         true,
         {},
         [](auto&, auto* pad) { pad->Press(GamepadButton::North); },
         {},
         InputType::Gamepad},
        {"a gamepad stick below the press point",
         false,
         {},
         [](auto&, auto* pad) {
             // The deflection of 0.3 stays under the press point. Since the gamepad was also
             // connected after the start, the row shows that neither connecting it nor nudging its
             // stick changes the mode.
             pad->SetStick(Engine::GamepadStick::Left, {0.3f, 0});
         },
         {},
         InputType::UIJoystick},
        {"the gamepad unplugged in gamepad mode",
         true,
         {},
         [](auto& t, auto* pad) { t.devices->Disconnect(*pad); },
         {{InputType::Gamepad, InputType::UIJoystick}},
         InputType::UIJoystick},
        {"a key and a click in one frame",
         false,
         {},
         [](auto& t, auto*) {
             // Both go down before the same Step(), and both switches must be reported, to the
             // keyboard and back. Reporting only the net result would give no change at all.
             t.devices->keyboard.Press(Key::A);
             t.devices->mouse.SetButton(MouseButton::Left, true);
         },
         {{InputType::UIJoystick, InputType::Keyboard}, {InputType::Keyboard, InputType::UIJoystick}},
         InputType::UIJoystick},
        {"a gamepad button and a key in one frame",
         false,
         {},
         [](auto& t, auto* pad) {
             // The gamepad's switch has to come first and the key's second, so the frame ends in
             // keyboard mode.
             pad->Press(GamepadButton::South);
             t.devices->keyboard.Press(Key::A);
         },
         {{InputType::UIJoystick, InputType::Gamepad}, {InputType::Gamepad, InputType::Keyboard}},
         InputType::Keyboard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Connecting before MakeInput() makes the service start in gamepad mode. The other rows
        // connect the gamepad afterwards, so they start in stick mode but still have one to act
        // on.
        Engine::Gamepad* pad = c.gamepadAtStart ? &devices->ConnectGamepad() : nullptr;
        InputManager& input = MakeInput();
        if (!pad)
            pad = &devices->ConnectGamepad();
        // A row that gives {} holds an empty std::function, and calling that would throw.
        if (c.before)
            c.before(*this);
        // Drops the switches made on the way to the starting mode. TapKey, for example, leaves a
        // pair from UIJoystick to Keyboard that would otherwise stand ahead of the expected ones.
        changes.clear();
        c.act(*this, pad);
        Step();
        EXPECT_EQ(changes, c.expected);
        EXPECT_EQ(input.ActiveInput(), c.after);
        EXPECT_EQ(saves->GetSave<InputSave>(InputSave::SAVE_NAME)->activeInput, c.after);
    }
}

TEST_F(InputManagerTest, MovementComesFromTheStickOnlyInStickMode) {
    const struct Case {
        const char* name;
        bool gamepadAtStart;
        bool withStick;
        std::function<void(InputManagerTest&, Engine::Gamepad&)> act;
        Vector2 expected;
    } cases[] = {
        {"stick mode with a stick",
         false,
         true,
         [](auto&, auto& pad) {
             // Too small a push to leave stick mode. The gamepad says 0.3 and the on-screen stick
             // 0.5, and the on-screen stick wins.
             pad.SetStick(Engine::GamepadStick::Left, {0.3f, 0});
         },
         {0.5f, 0}},
        {"stick mode without a stick",
         false,
         false,
         [](auto&, auto& pad) {
             // The same push with no on-screen stick: the mode is still stick mode, but now the
             // gamepad's 0.3 comes through.
             pad.SetStick(Engine::GamepadStick::Left, {0.3f, 0});
         },
         {0.3f, 0}},
        {"keyboard mode", false, true, [](auto& t, auto&) { t.devices->keyboard.Press(Key::D); }, {1, 0}},
        {"gamepad mode",
         true,
         true,
         [](auto&, auto& pad) {
             // The right stick moves the player as the left one does, and the on-screen stick must
             // not count in this mode.
             pad.SetStick(Engine::GamepadStick::Right, {0, -0.4f});
         },
         {0, -0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Engine::Gamepad* pad = c.gamepadAtStart ? &devices->ConnectGamepad() : nullptr;
        InputManager& input = MakeInput();
        if (!pad)
            pad = &devices->ConnectGamepad();
        if (c.withStick) {
            // A finger holding the stick at half its radius: 50 units at 2 pixels per unit.
            JoystickBehavior& stick = MakeStick();
            Engine::UiSystem::Current().SetInputSource(&Engine::UiSystem::Current().scriptedInput());
            Engine::ScriptedUiInput& finger = Engine::UiSystem::Current().scriptedInput();
            // Press and drag take a frame each. The first brings the ring's centre to the finger
            // at (270, 480), the second drags 100 of the radius's 200 pixels to the right, which
            // gives 0.5.
            finger.SetPointer(1, {270, 480}, true, true);
            Step();
            finger.SetPointer(1, {370, 480}, true, true);
            Step();
            // Makes sure that the on-screen stick really gives 0.5 before the device acts. The
            // keyboard and gamepad rows then prove that its value is ignored, not that it was
            // absent.
            ASSERT_NEAR(stick.Value().x, 0.5f, 1e-4f);
        }
        c.act(*this, *pad);
        Step();
        EXPECT_NEAR(input.MovementValue().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(input.MovementValue().y, c.expected.y, 1e-4f);
        Engine::UiSystem::Current().SetInputSource(nullptr);
    }
}

TEST_F(InputManagerTest, OneEscapeOpensThePauseWindowWithoutClosingIt) {
    InputManager& input = MakeInput();
    Engine::InputAction& settings = *input.InputAsset().UI.Settings;
    Engine::InputAction& back = *input.InputAsset().UI.Back;
    // The pause window as the run screen wires it: Settings opens it and is let go while it is
    // open; Back closes it and is let go when it closes.
    struct Window {
        Engine::InputAction* settings;
        Engine::InputAction* back;
        std::vector<std::string> journal;
        Engine::EventToken openToken = 0, closeToken = 0;
        void Listen() {
            // The callbacks hold `this`, so the window has to stay where it was built while it
            // listens.
            openToken = settings->performed.Add([this](const Engine::InputActionContext&) { Open(); });
        }
        void Open() {
            journal.push_back("open");
            // Removes the listener from inside its own callback, so the event has to allow changes
            // to its list while it is calling. Close() does the same with Back.
            settings->performed.Remove(openToken);
            closeToken = back->performed.Add([this](const Engine::InputActionContext&) { Close(); });
        }
        void Close() {
            journal.push_back("close");
            back->performed.Remove(closeToken);
            Listen();
        }
    } window{&settings, &back, {}};
    window.Listen();

    // Each press may add one entry only, though Escape triggers both Settings and Back. If Back
    // ran after Settings had opened the window, the first press would give open, close. If
    // Settings ran after Back had closed it, the second press would open it again. Between them
    // the presses cover either order of the two actions.
    const std::vector<std::string> expected[] = {{"open"}, {"open", "close"}, {"open", "close", "open"}};
    for (const auto& journal : expected) {
        devices->keyboard.Press(Key::Escape);
        Step();
        // The key has to be up for a frame, or the next round would see it held and not pressed
        // anew.
        devices->keyboard.Release(Key::Escape);
        Step();
        EXPECT_EQ(window.journal, journal);
    }
}

TEST_F(InputManagerTest, OnlyTheRegisteredStickIsForgottenWhenAStickGoes) {
    InputManager& input = MakeInput();
    // A Ref turns false once its object is destroyed, so it can be tested after the stick is gone,
    // where a plain reference would dangle.
    Engine::Ref<JoystickBehavior> old = &MakeStick();
    EXPECT_EQ(input.Joystick(), old.Get());
    EXPECT_EQ(JoystickBehavior::Instance(), old.Get());

    // A retry builds the new run's stick before the old run's is destroyed.
    JoystickBehavior& fresh = MakeStick();
    // The newest stick takes over the registration while the old one still exists.
    EXPECT_EQ(input.Joystick(), &fresh);
    Engine::Destroy(old->gameObject());
    Step();
    EXPECT_FALSE(old);
    // A stick that goes may clear the registration only if it is the registered one. Clearing it
    // without that check would leave the new run with no stick.
    EXPECT_EQ(input.Joystick(), &fresh);
    EXPECT_EQ(JoystickBehavior::Instance(), &fresh);

    Engine::Destroy(fresh.gameObject());
    Step();
    EXPECT_EQ(input.Joystick(), nullptr);
    EXPECT_EQ(JoystickBehavior::Instance(), nullptr);
}

TEST_F(InputManagerTest, SwitchingShowsAndHidesTheStick) {
    InputManager& input = MakeInput();
    JoystickBehavior& stick = MakeStick();
    EXPECT_TRUE(stick.IsEnabled());
    EXPECT_FLOAT_EQ(stick.canvasGroup->alpha(), 1);

    TapKey(Key::W);
    EXPECT_EQ(input.ActiveInput(), InputType::Keyboard);
    // Hiding turns the stick off and makes its canvas group transparent; the object itself stays
    // and can be shown again.
    EXPECT_FALSE(stick.IsEnabled());
    EXPECT_FLOAT_EQ(stick.canvasGroup->alpha(), 0);

    // A stick made while the keyboard is in use starts hidden and still.
    JoystickBehavior& late = MakeStick();
    EXPECT_FALSE(late.IsEnabled());
    EXPECT_FLOAT_EQ(late.canvasGroup->alpha(), 0);
    EXPECT_EQ(late.Value(), Vector2{});

    // A touch leads back to stick mode. Only the stick made last, which is the registered one, is
    // checked for coming back.
    devices->touchscreen.BeginTouch(1, {10, 10});
    Step();
    EXPECT_TRUE(late.IsEnabled());
    EXPECT_FLOAT_EQ(late.canvasGroup->alpha(), 1);
}

TEST_F(InputManagerTest, TheStickValueFollowsTheFingerWithinItsRadius) {
    const struct {
        const char* name;
        Vector2 offset;
        float deadZone;
        // The offset in pixels is divided by the radius of 200 and cut to length 1. So 100 gives
        // 0.5, -400 gives -2 and is cut to -1, and (400, 400) gives (2, 2), cut to 0.7071 on each
        // axis. With a dead zone of 0.2, 30 pixels give 0.15 and count as zero. 60 pixels give 0.3
        // and pass unchanged; stretching the remaining range would make it 0.125.
        Vector2 expected;
    } cases[] = {
        {"half the radius", {100, 0}, 0, {0.5f, 0}},
        {"twice the radius", {0, -400}, 0, {0, -1}},
        {"twice the radius on a diagonal", {400, 400}, 0, {0.70710677f, 0.70710677f}},
        {"inside the dead zone", {30, 0}, 0.2f, {0, 0}},
        {"just past the dead zone", {-60, 0}, 0.2f, {-0.3f, 0}},
    };
    // One service and one engine serve all rows here, so each row has to lift its finger and
    // remove its stick before the next begins.
    MakeInput();
    Engine::UiSystem::Current().SetInputSource(&Engine::UiSystem::Current().scriptedInput());
    Engine::ScriptedUiInput& finger = Engine::UiSystem::Current().scriptedInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A ring of 100 units' radius at 2 pixels per unit: 200 pixels on the screen.
        JoystickBehavior& stick = MakeStick(2, 200, c.deadZone, 0.5f);
        Step();
        Engine::RectTransform& ring = stick.backgroundImage->rectTransform();
        Engine::RectTransform& handle = stick.handleImage->rectTransform();
        // Read before the press, because the ring moves to the finger and has to return to this
        // place on release.
        const Vector2 rest = ring.anchoredPosition();
        const Vector2 press{150, 300};
        finger.SetPointer(1, press, true, true);
        Step();
        EXPECT_TRUE(stick.IsBeingUsed());
        // The ring comes to the finger.
        Vector2 centre = Engine::RectTransform::WorldToScreenPoint(nullptr, ring.transform().position());
        EXPECT_NEAR(centre.x, press.x, 1e-3f);
        EXPECT_NEAR(centre.y, press.y, 1e-3f);

        // The offset is taken from the press point, which is where the ring's centre now lies.
        finger.SetPointer(1, press + c.offset, true, true);
        Step();
        EXPECT_NEAR(stick.Value().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(stick.Value().y, c.expected.y, 1e-5f);
        // The handle travels half the radius at full value.
        EXPECT_NEAR(handle.anchoredPosition().x, c.expected.x * 50, 1e-3f);
        // The factor 50 is the radius of 100 units times the handle range of 0.5; in the first row
        // a value of 0.5 puts the handle at 25.
        EXPECT_NEAR(handle.anchoredPosition().y, c.expected.y * 50, 1e-3f);

        finger.RemovePointer(1);
        Step();
        EXPECT_FALSE(stick.IsBeingUsed());
        EXPECT_EQ(stick.Value(), Vector2{});
        EXPECT_EQ(ring.anchoredPosition(), rest);
        // The stick sits on a child of the canvas root, so its parent is destroyed to take the
        // whole screen away with it.
        Engine::Destroy(stick.gameObject().transform().parent()->gameObject());
        Step();
    }
    Engine::UiSystem::Current().SetInputSource(nullptr);
}

TEST_F(InputManagerTest, GamepadRumbleFollowsTheActiveKindOnTheEnginesGamepad) {
    // Connected before the service is made so that it starts in gamepad mode, which the assertion
    // below relies on.
    Engine::Gamepad& pad = devices->ConnectGamepad();
    InputManager& input = MakeInput();
    auto& vibration = AddService<Core::Vibration::VibrationManager>("Vibration");
    Step();
    // Confirms that the vibration service works through the input side's rumble, so the motor
    // speeds below test that link.
    ASSERT_NE(dynamic_cast<InputGamepadRumble*>(vibration.gamepadRumble.get()), nullptr);
    ASSERT_EQ(input.ActiveInput(), InputType::Gamepad);

    vibration.LightVibration();
    // Read without a Step() in between: the call itself sets the motors.
    EXPECT_FLOAT_EQ(pad.lowFrequencyMotorSpeed(), 0.4f);
    EXPECT_FLOAT_EQ(pad.highFrequencyMotorSpeed(), 0.4f);
    // Five frames of 0.02 make 0.1 in all, by which time the light pulse must have ended and the
    // motor stopped.
    Steps(5, 0.02);
    EXPECT_FLOAT_EQ(pad.lowFrequencyMotorSpeed(), 0);

    // On the keyboard the vibration would go to the phone; the desktop has none, so the connected
    // gamepad rumbles all the same.
    TapKey(Key::W);
    ASSERT_EQ(input.ActiveInput(), InputType::Keyboard);
    vibration.StrongVibration();
    EXPECT_FLOAT_EQ(pad.lowFrequencyMotorSpeed(), 1);
}

} // namespace
