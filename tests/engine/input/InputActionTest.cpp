/*
 * Drives input actions through a virtual keyboard, mouse, touchscreen and gamepads on a headless
 * engine. A test changes the devices, steps the engine so that the actions are worked out, and
 * then compares either the recorded events or the state polled for that frame. Events are kept as
 * lines of text, so that order, phase and value are checked together. Actions come from a fixture
 * document or from JSON written in the test, and the document tests also check what is logged
 * about parts that cannot be used.
 */
#include "engine/Log.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineFixture.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

// The macro must be a string literal, because it is joined to the rest of the path at compile
// time.
const char* const actionsFile = QH_FIXTURES_DIR "/input/test_actions.json";

// Two decimals hide float rounding, so 0.6f compares as "0.60". One-dimensional values show up in
// x, with y at 0.
std::string Format(const char* phase, Vector2 value) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %.2f,%.2f", phase, static_cast<double>(value.x),
                  static_cast<double>(value.y));
    return text;
}

// Writes each event of the watched actions as "Action phase x,y".
struct Recorder {
    std::vector<std::string> lines;
    void Watch(InputAction& action) {
        // Each handler keeps its own copy of the name, so it need not ask the action for it while
        // an event is being delivered.
        std::string name = action.name();
        // The handlers hold a pointer to this recorder, so it must not move or go away while the
        // action can still fire.
        action.started.Add([this, name](const InputActionContext& c) {
            lines.push_back(name + " " + Format("started", c.value));
        });
        action.performed.Add([this, name](const InputActionContext& c) {
            lines.push_back(name + " " + Format("performed", c.value));
        });
        action.cancelled.Add([this, name](const InputActionContext& c) {
            lines.push_back(name + " " + Format("cancelled", c.value));
        });
    }
    // Hands over the lines and leaves the list empty, so that the next check sees just the events
    // since this one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class InputActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        devices = std::make_unique<VirtualDevices>();
        // The fixture document contains a path that raises a warning, which a test further down
        // checks. It is caught here so that it does not concern every test.
        LogCapture quiet;
        asset = InputActionAsset::FromFile(actionsFile);
        asset->Enable();
        // Lets the actions settle after being enabled, so that the first change a test makes
        // arrives as a new press and not as the initial state.
        Step();
    }
    void TearDown() override {
        // The asset goes while the devices, the engine and the recorder its handlers point to
        // still exist.
        asset.reset();
        devices.reset();
        EngineTest::TearDown();
    }
    InputAction& Action(const char* path) {
        InputAction* action = asset->FindAction(path);
        EXPECT_NE(action, nullptr) << path;
        return *action;
    }
    // Handlers are added and not removed, so watching one action twice would record each of its
    // events twice.
    Recorder& Watch(std::initializer_list<const char*> paths) {
        for (const char* path : paths)
            recorder.Watch(Action(path));
        return recorder;
    }

    std::unique_ptr<VirtualDevices> devices;
    std::unique_ptr<InputActionAsset> asset;
    Recorder recorder;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(InputActionTest, KeyDrivesButtonActionThroughItsPhases) {
    Watch({"UI/Settings"});
    devices->keyboard.Press(Key::Escape);
    Step();
    // A button passes through started and performed in the frame of the press, in that order.
    EXPECT_EQ(recorder.Take(), (Lines{"Settings started 1.00,0.00", "Settings performed 1.00,0.00"}));
    EXPECT_TRUE(Action("UI/Settings").WasPressedThisFrame());
    EXPECT_EQ(Action("UI/Settings").phase(), InputActionPhase::Performed);

    Steps(3);
    EXPECT_TRUE(recorder.Take().empty()) << "holding a key performs once";
    EXPECT_TRUE(Action("UI/Settings").IsPressed());
    // The key is still down, but this question concerns the frame in which it went down, three
    // steps ago at least.
    EXPECT_FALSE(Action("UI/Settings").WasPressedThisFrame());

    devices->keyboard.Release(Key::Escape);
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Settings cancelled 0.00,0.00"}));
    EXPECT_TRUE(Action("UI/Settings").WasReleasedThisFrame());
}

TEST_F(InputActionTest, TapInsideOneFrameStillPerforms) {
    Watch({"UI/Settings"});
    devices->keyboard.Press(Key::Escape);
    // Both changes arrive before the engine looks. The press is reported in this frame and the
    // release is held back for the next one, so a quick tap is not lost.
    devices->keyboard.Release(Key::Escape);
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Settings started 1.00,0.00", "Settings performed 1.00,0.00"}));
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Settings cancelled 0.00,0.00"}));
}

TEST_F(InputActionTest, StickDrivesValueActionAndStrongestBindingWins) {
    Watch({"Gameplay/Movement"});
    Gamepad& pad = devices->ConnectGamepad();
    pad.SetStick(GamepadStick::Left, {0.6f, 0});
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Movement started 0.60,0.00", "Movement performed 0.60,0.00"}));

    // The left stick has length 0.5 and the right one 0.1, so the left decides. The action was
    // already away from zero, so there is no second started.
    pad.SetStick(GamepadStick::Left, {0.3f, 0.4f});
    pad.SetStick(GamepadStick::Right, {0.1f, 0});
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Movement performed 0.30,0.40"}));

    Step();
    EXPECT_TRUE(recorder.Take().empty()) << "an unchanged value is not performed again";

    // One key gives length 1, which beats the left stick's 0.5. The winner's value is taken as it
    // is, and the two are not added.
    devices->keyboard.Press(Key::D);
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Movement performed 1.00,0.00"})) << "the keys' composite is stronger";
    EXPECT_EQ(Action("Gameplay/Movement").ReadVector2(), Vector2(1, 0));

    // The action is cancelled once all its bindings are at rest; releasing the key alone would
    // have handed it back to the stick.
    devices->keyboard.Release(Key::D);
    pad.SetStick(GamepadStick::Left, {});
    pad.SetStick(GamepadStick::Right, {});
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Movement cancelled 0.00,0.00"}));
    EXPECT_EQ(Action("Gameplay/Movement").ReadVector2(), Vector2());
}

TEST_F(InputActionTest, TouchDrivesPointAndClickPassThroughs) {
    Watch({"UI/Point", "UI/Click"});
    devices->touchscreen.BeginTouch(7, {100, 200});
    Step();
    // Pass-through actions report changes as performed and have no started.
    EXPECT_EQ(recorder.Take(), (Lines{"Point performed 100.00,200.00", "Click performed 1.00,0.00"}));

    devices->touchscreen.BeginTouch(8, {300, 50});
    // Touch 7 moves after touch 8 begins, yet Point is expected to report touch 8, so "last" does
    // not mean the order of these calls.
    devices->touchscreen.MoveTouch(7, {110, 190});
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Point performed 300.00,50.00", "Click performed 1.00,0.00"}))
        << "one performed a frame, with the last control that changed";

    // Both fingers lift where they were, so Point has no change to report. Click reports its fall
    // to zero as performed, not as cancelled.
    devices->touchscreen.EndTouch(7, {110, 190});
    devices->touchscreen.EndTouch(8, {300, 50});
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Click performed 0.00,0.00"}));
    Step();
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(InputActionTest, CompositesResolve) {
    struct Case {
        const char* action;
        std::function<void(VirtualDevices&, Gamepad&)> input;
        Vector2 expected;
    };
    // One over the square root of two: two directions held together give a vector of length 1, so
    // a diagonal is no faster than a straight line.
    const float diagonal = 0.70710678f;
    // Opposite keys cancel out to zero. Navigate treats the stick as four buttons: 0.3 is too weak
    // to count, while 0.9 counts as a full 1 and the -0.2 beside it as nothing. Aim passes the
    // same kind of stick input on unchanged.
    const std::vector<Case> cases = {
        {"UI/Navigate", [](VirtualDevices& d, Gamepad&) { d.keyboard.Press(Key::W); }, {0, 1}},
        {"UI/Navigate",
         [](VirtualDevices& d, Gamepad&) {
             d.keyboard.Press(Key::UpArrow);
             d.keyboard.Press(Key::D);
         },
         {diagonal, diagonal}},
        {"UI/Navigate",
         [](VirtualDevices& d, Gamepad&) {
             d.keyboard.Press(Key::W);
             d.keyboard.Press(Key::S);
         },
         {0, 0}},
        {"UI/Navigate",
         [](VirtualDevices&, Gamepad& p) {
             p.SetStick(GamepadStick::Left, {0.3f, 0});
         },
         {0, 0}},
        {"UI/Navigate",
         [](VirtualDevices&, Gamepad& p) {
             p.SetStick(GamepadStick::Left, {0.9f, -0.2f});
         },
         {1, 0}},
        {"UI/Navigate", [](VirtualDevices&, Gamepad& p) { p.Press(GamepadButton::DpadLeft); }, {-1, 0}},
        {"Gameplay/Movement",
         [](VirtualDevices& d, Gamepad&) {
             d.keyboard.Press(Key::A);
             d.keyboard.Press(Key::S);
         },
         {-diagonal, -diagonal}},
        {"Extras/Zoom", [](VirtualDevices& d, Gamepad&) { d.keyboard.Press(Key::Q); }, {-1, 0}},
        {"Extras/Zoom", [](VirtualDevices& d, Gamepad&) { d.keyboard.Press(Key::E); }, {1, 0}},
        {"Extras/Zoom",
         [](VirtualDevices& d, Gamepad&) {
             d.keyboard.Press(Key::Q);
             d.keyboard.Press(Key::E);
         },
         {0, 0}},
        {"Extras/Aim",
         [](VirtualDevices&, Gamepad& p) {
             p.SetStick(GamepadStick::Left, {0.5f, 0.25f});
         },
         {0.5f, 0.25f}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A new pad for each case, disconnected at its end, so no stick or button carries over.
        Gamepad& pad = devices->ConnectGamepad();
        cases[i].input(*devices, pad);
        Step();
        Vector2 value = Action(cases[i].action).ReadVector2();
        EXPECT_NEAR(value.x, cases[i].expected.x, 1e-5f) << "case " << i;
        EXPECT_NEAR(value.y, cases[i].expected.y, 1e-5f) << "case " << i;
        devices->Disconnect(pad);
        // Lists the keys used by the cases above, pressed or not. A case with another key needs it
        // added here, or that key stays down for the cases that follow.
        for (Key key : {Key::W, Key::A, Key::S, Key::D, Key::UpArrow, Key::Q, Key::E})
            devices->keyboard.Release(key);
        // The actions must see the release before the next case presses again.
        Step();
    }
}

TEST_F(InputActionTest, UsagesFindTheirControlsOnEveryLayout) {
    struct Case {
        // The flag says whether to press or release, so one function both starts and undoes its
        // case.
        std::function<void(VirtualDevices&, Gamepad&, bool)> input;
        bool submit, cancel;
    };
    // Submit is reached by either Enter key or the south button, Cancel by Escape or the east
    // button. Space belongs to neither and guards against a match that is too wide.
    const std::vector<Case> cases = {
        {[](VirtualDevices& d, Gamepad&, bool down) { d.keyboard.SetKey(Key::Enter, down); }, true, false},
        {[](VirtualDevices& d, Gamepad&, bool down) { d.keyboard.SetKey(Key::NumpadEnter, down); }, true,
         false},
        {[](VirtualDevices&, Gamepad& p, bool down) { p.SetButton(GamepadButton::South, down); }, true,
         false},
        {[](VirtualDevices& d, Gamepad&, bool down) { d.keyboard.SetKey(Key::Escape, down); }, false, true},
        {[](VirtualDevices&, Gamepad& p, bool down) { p.SetButton(GamepadButton::East, down); }, false, true},
        {[](VirtualDevices& d, Gamepad&, bool down) { d.keyboard.SetKey(Key::Space, down); }, false, false},
    };
    Gamepad& pad = devices->ConnectGamepad();
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].input(*devices, pad, true);
        Step();
        EXPECT_EQ(Action("UI/Submit").WasPerformedThisFrame(), cases[i].submit) << "case " << i;
        EXPECT_EQ(Action("UI/Cancel").WasPerformedThisFrame(), cases[i].cancel) << "case " << i;
        // Without this release and a step, the control would stay held and the next frame could
        // not show a clean press.
        cases[i].input(*devices, pad, false);
        Step();
    }
}

TEST_F(InputActionTest, ProcessorsApplyToBindingThenAction) {
    Gamepad& pad = devices->ConnectGamepad();
    // The value goes from 0.25 to -0.25 at the binding and then to -0.5 at the action.
    pad.SetTrigger(GamepadTrigger::Right, 0.25f);
    Step();
    // The binding inverts the trigger, the action scales it by 2.
    EXPECT_FLOAT_EQ(Action("Extras/Throttle").ReadFloat(), -0.5f);
}

TEST_F(InputActionTest, OneEscapeReachesEachBoundActionOnceAndNoLateSubscriber) {
    int settings = 0, back = 0, cancel = 0, lateBack = 0;
    bool windowOpen = false;
    // One Escape is bound to Settings, Back and Cancel, and Settings is delivered first, so its
    // handler runs while Back's event from the same press is still to come.
    Action("UI/Settings").performed.Add([&](const InputActionContext&) {
        ++settings;
        if (!windowOpen) {
            // The window that opens listens to Back to close itself.
            windowOpen = true;
            // Added in the middle of delivery. It must not be called for the press under way, or
            // the window would close in the frame it opened.
            Action("UI/Back").performed.Add([&](const InputActionContext&) {
                ++lateBack;
                windowOpen = false;
            });
        }
    });
    Action("UI/Back").performed.Add([&](const InputActionContext&) { ++back; });
    Action("UI/Cancel").performed.Add([&](const InputActionContext&) { ++cancel; });

    devices->keyboard.Press(Key::Escape);
    Step();
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(lateBack, 0) << "the press that opened the window must not close it";
    EXPECT_TRUE(windowOpen);

    devices->keyboard.Release(Key::Escape);
    Step();
    // Settings runs first again and finds the window open, so it adds no second handler. Back then
    // reaches both of its handlers.
    devices->keyboard.Press(Key::Escape);
    Step();
    EXPECT_EQ(lateBack, 1) << "the next press reaches the window";
    EXPECT_EQ(back, 2);
}

TEST_F(InputActionTest, InitialStateCheckDecidesWhetherAHeldControlCounts) {
    // Disabled first, so that the controls go down while no action is listening.
    asset->Disable();
    devices->keyboard.Press(Key::Space);
    devices->keyboard.Press(Key::W);
    devices->mouse.SetButton(MouseButton::Left, true);
    // Once this step has passed, the controls are held and no longer newly pressed, which is the
    // case under test.
    Step();
    Watch({"Extras/Fire", "UI/Click", "Gameplay/Movement"});
    asset->Enable();
    Step();
    // Click checks its initial state, Movement is a value action; Fire does neither.
    EXPECT_EQ(recorder.Take(), (Lines{"Click performed 1.00,0.00", "Movement started 0.00,1.00",
                                      "Movement performed 0.00,1.00"}));
    // Fire did not count the held key, so letting it go gives no cancelled either. It needs the
    // fresh press further down.
    devices->keyboard.Release(Key::Space);
    Step();
    EXPECT_TRUE(recorder.Take().empty());
    devices->keyboard.Press(Key::Space);
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Fire started 1.00,0.00", "Fire performed 1.00,0.00"}));
}

TEST_F(InputActionTest, DisablingAMapCancelsAtOnceAndSilencesIt) {
    Watch({"UI/Settings", "Gameplay/Movement"});
    devices->keyboard.Press(Key::Escape);
    Step();
    recorder.Take();
    // The cancel arrives inside this call, without a step. A handler that acts while the button is
    // held would otherwise wait for a release that the disabled map no longer reports.
    asset->FindMap("UI")->Disable();
    EXPECT_EQ(recorder.Take(), (Lines{"Settings cancelled 0.00,0.00"}));
    EXPECT_EQ(Action("UI/Settings").phase(), InputActionPhase::Disabled);
    EXPECT_FALSE(asset->FindMap("UI")->enabled());
    EXPECT_TRUE(asset->FindMap("Gameplay")->enabled());

    // A fresh press of Escape, so the silence of Settings comes from the disabled map. W shows in
    // the same step that the other map still works.
    devices->keyboard.Release(Key::Escape);
    devices->keyboard.Press(Key::Escape);
    devices->keyboard.Press(Key::W);
    Step();
    EXPECT_EQ(recorder.Take(), (Lines{"Movement started 0.00,1.00", "Movement performed 0.00,1.00"}));
}

TEST_F(InputActionTest, HandlerThatDisablesOrDestroysDuringDeliveryStopsLaterEvents) {
    int backCalls = 0;
    Action("UI/Back").performed.Add([&](const InputActionContext&) { ++backCalls; });
    // Settings is delivered before Back, so Back is switched off when its own event from the same
    // press is already due. That event must be dropped.
    Action("UI/Settings").performed.Add([&](const InputActionContext&) { Action("UI/Back").Disable(); });
    devices->keyboard.Press(Key::Escape);
    Step();
    EXPECT_EQ(backCalls, 0);

    Action("UI/Back").Enable();
    devices->keyboard.Release(Key::Escape);
    Step();
    // Destroys the action whose event is being delivered. The handler added to Settings earlier
    // looks Back up through the asset, so it has to run before this one.
    Action("UI/Settings").performed.Add([&](const InputActionContext&) { asset.reset(); });
    devices->keyboard.Press(Key::Escape);
    Step();
    EXPECT_EQ(asset, nullptr);
    EXPECT_EQ(backCalls, 0);
    // One more step shows that the engine keeps no reference to the destroyed actions. The reset
    // in TearDown then finds a null pointer, which is harmless.
    Step();
}

TEST_F(InputActionTest, BindingMaskKeepsOnlyThatGroup) {
    Gamepad& pad = devices->ConnectGamepad();
    // Fire is bound to both Space and the south button. With the mask set, the key's binding is
    // ignored and the pad's still works.
    asset->SetBindingMask("Gamepad");
    devices->keyboard.Press(Key::Space);
    Step();
    EXPECT_FALSE(Action("Extras/Fire").IsPressed());
    pad.Press(GamepadButton::South);
    Step();
    EXPECT_TRUE(Action("Extras/Fire").WasPerformedThisFrame());
}

// A control the engine's devices lack is a mistake in the document and warned of once; a binding
// for a device the engine does not have at all (a pen) is expected and only noted at debug level.
TEST(InputActionDocument, UnknownPathsAreLoggedOnceWithTheirBinding) {
    Engine engine(MakeHeadlessBackend());
    ASSERT_TRUE(engine.Start());
    LogCapture log;
    auto asset = InputActionAsset::FromFile(actionsFile);
    asset->Enable();
    // Several steps, so that a message repeated each frame would push the counts above one.
    engine.StepFrames(5, 0.02);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"<Keyboard>/notAKey\" in binding of Extras/Fire"));
    EXPECT_EQ(log.Count(LogLevel::Debug), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "UI/Point is bound to \"<Pen>/position\""));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(InputActionDocument, ReadsMapsActionsAndControlSchemes) {
    LogCapture quiet;
    auto asset = InputActionAsset::FromFile(actionsFile);
    EXPECT_EQ(asset->name(), "Test Actions");
    EXPECT_EQ(asset->version(), 1);
    ASSERT_EQ(asset->maps().size(), 3u);
    InputAction* navigate = asset->FindAction("UI/Navigate");
    ASSERT_NE(navigate, nullptr);
    EXPECT_EQ(navigate->type(), InputActionType::PassThrough);
    EXPECT_EQ(navigate->valueDimension(), 2);
    EXPECT_EQ(navigate->bindings().size(), 17u);
    // An action can be found by its bare name as well as by "Map/Action"; a name that does not
    // exist gives null.
    EXPECT_TRUE(asset->FindAction("Point")->initialStateCheck());
    EXPECT_EQ(asset->FindAction("Gameplay/Nothing"), nullptr);

    const InputControlScheme* keyboard = asset->FindControlScheme("Keyboard");
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->bindingGroup, "Keyboard");
    ASSERT_EQ(keyboard->devices.size(), 2u);
    EXPECT_EQ(keyboard->devices[1].path, "<Mouse>");
    EXPECT_FALSE(keyboard->devices[1].optional);
    EXPECT_EQ(asset->FindControlScheme("Gamepad")->devices.size(), 1u);
}

TEST(InputActionDocument, BrokenDocumentsGiveAnEmptySetAndAnError) {
    // In turn: no text, text cut short, an array where an object belongs, values of the wrong type
    // at the top, and wrong types inside a map. Each must give an asset that can be switched on
    // and off.
    for (const char* text :
         {"", "{\"maps\": [", "[1, 2]", "{\"maps\": 5, \"name\": 7}",
          "{\"maps\": [{\"actions\": [{\"name\": 3}], \"bindings\": [{\"path\": null}]}]}"}) {
        LogCapture log;
        auto asset = InputActionAsset::FromJson(text, "broken.json");
        ASSERT_NE(asset, nullptr) << text;
        asset->Enable();
        asset->Disable();
        // Counts the maps that kept any actions. Whether the action with a number for a name
        // survives is left open, so one such map is accepted.
        int maps = 0;
        for (const auto& map : asset->maps())
            maps += map->actions().empty() ? 0 : 1;
        EXPECT_LE(maps, 1) << text;
    }
    LogCapture log;
    // The name passed in beside the text has to appear in the error, so that a reader can tell
    // which document is broken.
    InputActionAsset::FromJson("{\"maps\": [", "broken.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json"));
}

namespace {
// A system made before the input system that reads actions in the input step.
struct EarlyReader : EngineSystem {
    InputAction* action = nullptr;
    int performedSeen = 0;
    void OnInput() override {
        // This system runs before the input system in the step, so it asks for the actions to be
        // brought up to date first. The input system's own turn comes later and must not deliver
        // the same events again.
        InputSystem::Current().ProcessActions();
        if (action && action->WasPerformedThisFrame())
            ++performedSeen;
    }
};
} // namespace

TEST(InputActionOrder, ASystemMadeEarlierSeesThisFramesActionsAndNothingTwice) {
    Engine engine(MakeHeadlessBackend());
    ASSERT_TRUE(engine.Start());
    // Requested before the devices and the asset, which puts it ahead of the input system in the
    // order of the step.
    EarlyReader& reader = engine.System<EarlyReader>();
    VirtualDevices devices;
    LogCapture quiet;
    auto asset = InputActionAsset::FromFile(actionsFile);
    asset->Enable();
    reader.action = asset->FindAction("UI/Settings");
    int handled = 0;
    reader.action->performed.Add([&](const InputActionContext&) { ++handled; });
    devices.keyboard.Press(Key::Escape);
    engine.Step(0.02);
    EXPECT_EQ(reader.performedSeen, 1);
    // Still one, although the actions were asked for twice in this step.
    EXPECT_EQ(handled, 1);
}

TEST(InputActionDocument, UnsupportedPiecesAreLoggedAndTheRestStillWorks) {
    Engine engine(MakeHeadlessBackend());
    ASSERT_TRUE(engine.Start());
    VirtualDevices devices;
    // Five pieces are not supported, each in its own way: an interaction on the action, a
    // composite, a processor and an interaction on the space binding, and a binding to an action
    // that does not exist. They account for the five warnings.
    const char* document = R"({"name": "Small", "maps": [{"name": "Play", "actions": [
        {"name": "Jump", "type": "Button", "interactions": "tap"}],
      "bindings": [
        {"path": "ButtonWithOneModifier", "action": "Jump", "isComposite": true},
        {"name": "modifier", "path": "<Keyboard>/leftShift", "action": "Jump", "isPartOfComposite": true},
        {"name": "button", "path": "<Keyboard>/j", "action": "Jump", "isPartOfComposite": true},
        {"path": "<Keyboard>/space", "action": "Jump", "processors": "wobble", "interactions": "hold"},
        {"path": "<Keyboard>/k", "action": "Duck"}]}]})";
    LogCapture log;
    auto asset = InputActionAsset::FromJson(document, "small.json");
    for (const char* text :
         {"interactions \"tap\" on Play/Jump", "unknown composite \"ButtonWithOneModifier\"",
          "unknown processor \"wobble\"", "interactions \"hold\"", "names no action \"Duck\""})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, text)) << text;
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);

    asset->Enable();
    devices.keyboard.Press(Key::Space);
    engine.Step(0.02);
    // The space binding survives without its processor and interaction. It performs after one step
    // of 0.02 s instead of waiting for a hold.
    EXPECT_TRUE(asset->FindAction("Jump")->WasPerformedThisFrame());
    devices.keyboard.Press(Key::J);
    devices.keyboard.Press(Key::LeftShift);
    // Space is let go so that J and the shift key are the only controls left that could hold Jump.
    // If the composite's parts had become ordinary bindings, either would keep it pressed.
    devices.keyboard.Release(Key::Space);
    engine.Step(0.02);
    EXPECT_FALSE(asset->FindAction("Jump")->IsPressed())
        << "the unknown composite's parts are left out with it";
}
