/*
 * Moves virtual devices by hand, runs the engine a frame at a time and checks what the input
 * system reports. Tests of device state change a device, call Step and then read it, because a
 * change made between frames shows only after the next Step. The last two tests run without an
 * engine and feed tables of strings to the control path resolver and the processor parser.
 */
#include "engine/headless/VirtualDevices.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputProcessor.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

// The devices exist strictly inside the engine's run: they are made after Start and dropped before
// the base TearDown.
class InputDeviceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        devices = std::make_unique<VirtualDevices>();
    }
    void TearDown() override {
        devices.reset();
        EngineTest::TearDown();
    }
    InputSystem& input() { return InputSystem::Current(); }
    std::unique_ptr<VirtualDevices> devices;
};

} // namespace

TEST_F(InputDeviceTest, GamepadConnectAndRemoveRaiseEvents) {
    std::vector<std::string> seen;
    // These handlers are added after SetUp has made the fixture's devices, so the list begins with
    // the first gamepad.
    input().deviceAdded.Add([&](InputDevice& d) { seen.push_back("added " + d.name()); });
    input().deviceRemoved.Add([&](InputDevice& d) { seen.push_back("removed " + d.name()); });
    EXPECT_EQ(input().gamepad(), nullptr);

    Gamepad& first = devices->ConnectGamepad("Pad One");
    Gamepad& second = devices->ConnectGamepad("Pad Two");
    EXPECT_EQ(input().gamepad(), &second);
    first.Press(GamepadButton::North);
    Step();
    EXPECT_EQ(input().gamepad(), &first) << "the gamepad used last is the current one";

    devices->Disconnect(first);
    // Removing the current pad hands its place to the one still connected instead of leaving null.
    EXPECT_EQ(input().gamepad(), &second);
    devices->Disconnect(second);
    EXPECT_EQ(input().gamepad(), nullptr);
    EXPECT_TRUE(input().gamepads().empty());
    EXPECT_EQ(seen, (std::vector<std::string>{"added Pad One", "added Pad Two", "removed Pad One",
                                              "removed Pad Two"}));
    Step();
}

TEST_F(InputDeviceTest, RemovingADeviceFromItsOwnRemovedHandlerRaisesOneEvent) {
    Gamepad& pad = devices->ConnectGamepad();
    int removed = 0;
    input().deviceRemoved.Add([&](InputDevice& d) {
        ++removed;
        // This second call comes while the first is still raising the event. It has to find the
        // device already gone, or the handler would call itself without end.
        input().RemoveDevice(d);
    });
    input().RemoveDevice(pad);
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(input().gamepads().empty());
}

TEST_F(InputDeviceTest, RumbleIsRecordedAsGiven) {
    Gamepad& pad = devices->ConnectGamepad();
    std::vector<std::pair<float, float>> sent;
    pad.motorOutput = [&](float low, float high) { sent.emplace_back(low, high); };
    // Both speeds lie outside 0 to 1, one on each side, to show that the pad itself does not
    // clamp.
    pad.SetMotorSpeeds(1.5f, -0.25f);
    EXPECT_FLOAT_EQ(pad.lowFrequencyMotorSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(pad.highFrequencyMotorSpeed(), -0.25f);
    pad.ResetHaptics();
    EXPECT_EQ(sent, (std::vector<std::pair<float, float>>{{1.5f, -0.25f}, {0, 0}}));
    EXPECT_FLOAT_EQ(pad.lowFrequencyMotorSpeed(), 0);
}

TEST_F(InputDeviceTest, StateChangesShowInTheNextFrameOnly) {
    Keyboard& keyboard = devices->keyboard;
    keyboard.Press(Key::A);
    EXPECT_FALSE(keyboard.isPressed(Key::A)) << "a frame sees one state from its start";
    Step();
    EXPECT_TRUE(keyboard.isPressed(Key::A));
    EXPECT_TRUE(keyboard.wasPressedThisFrame(Key::A));
    EXPECT_TRUE(keyboard.wasUpdatedThisFrame());
    EXPECT_TRUE(keyboard.anyKeyIsPressed());
    EXPECT_FALSE(devices->mouse.wasUpdatedThisFrame());
    Step();
    EXPECT_TRUE(keyboard.isPressed(Key::A));
    EXPECT_FALSE(keyboard.wasPressedThisFrame(Key::A));
    EXPECT_FALSE(keyboard.wasUpdatedThisFrame());

    // The key starts down, so it goes up, down and up again in one frame. Comparing only the first
    // and last state would miss the press.
    keyboard.Release(Key::A);
    keyboard.Press(Key::A);
    keyboard.Release(Key::A);
    Step();
    EXPECT_FALSE(keyboard.isPressed(Key::A));
    EXPECT_TRUE(keyboard.wasPressedThisFrame(Key::A));
    EXPECT_TRUE(keyboard.wasReleasedThisFrame(Key::A));
    EXPECT_FALSE(keyboard.anyKeyIsPressed());

    // The move starts from (0, 0), so the delta equals the position. Scroll adds up within a
    // frame: 1 + 2 = 3.
    devices->mouse.MoveTo({10, 20});
    devices->mouse.AddScroll({0, 1});
    devices->mouse.AddScroll({0, 2});
    Step();
    EXPECT_EQ(devices->mouse.position(), Vector2(10, 20));
    EXPECT_EQ(devices->mouse.delta(), Vector2(10, 20));
    EXPECT_EQ(devices->mouse.scroll(), Vector2(0, 3));
    Step();
    EXPECT_EQ(devices->mouse.scroll(), Vector2());
    EXPECT_EQ(devices->mouse.delta(), Vector2());
}

TEST_F(InputDeviceTest, FingersGoThroughTheirPhases) {
    Touchscreen& screen = devices->touchscreen;
    // One row is one frame: the input to give before Step, then the phases expected in the first
    // two touch slots and the count after it.
    struct Frame {
        std::function<void()> input;
        TouchPhase first, second;
        int count;
    };
    const std::vector<Frame> frames = {
        {[&] {
             screen.BeginTouch(1, {5, 5});
         },
         TouchPhase::Began, TouchPhase::None, 1},
        {[] {}, TouchPhase::Stationary, TouchPhase::None, 1},
        {[&] {
             screen.MoveTouch(1, {8, 9});
             screen.BeginTouch(2, {50, 50});
         },
         TouchPhase::Moved, TouchPhase::Began, 2},
        {[&] {
             // Fingers that end or are cancelled keep their slots and still count for this frame,
             // hence 2; the empty frame after it clears them.
             screen.EndTouch(1, {8, 9});
             screen.CancelTouch(2);
         },
         TouchPhase::Ended, TouchPhase::Cancelled, 2},
        {[] {}, TouchPhase::None, TouchPhase::None, 0},
        // A tap inside one frame is reported as ended, pressed that frame.
        {[&] {
             screen.BeginTouch(3, {1, 1});
             screen.EndTouch(3, {1, 1});
         },
         TouchPhase::Ended, TouchPhase::None, 1},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].input();
        Step();
        EXPECT_EQ(screen.touches()[0].phase, frames[i].first) << "frame " << i;
        EXPECT_EQ(screen.touches()[1].phase, frames[i].second) << "frame " << i;
        EXPECT_EQ(screen.touchCount(), frames[i].count) << "frame " << i;
    }
    // The press control reads 1 for the tap although the finger is already up, so polling once a
    // frame still catches it.
    EXPECT_EQ(screen.ReadControl(Touchscreen::PressControl), Vector2(1, 0));
}

TEST_F(InputDeviceTest, PrimaryTouchIsTheFirstFingerDown) {
    Touchscreen& screen = devices->touchscreen;
    screen.BeginTouch(1, {5, 5});
    screen.BeginTouch(2, {50, 60});
    Step();
    EXPECT_EQ(screen.primaryTouch().fingerId, 1);
    screen.MoveTouch(1, {7, 5});
    Step();
    EXPECT_EQ(screen.primaryTouch().delta, Vector2(2, 0));
    screen.EndTouch(1, {7, 5});
    Step();
    EXPECT_EQ(screen.primaryTouch().phase, TouchPhase::Ended);
    // The ended primary touch lasts one frame. Finger 2 is not promoted: it stays in slot 1 and
    // there is no primary touch.
    Step();
    EXPECT_EQ(screen.primaryTouch().phase, TouchPhase::None) << "finger 2 went down while 1 was down";
    EXPECT_EQ(screen.touches()[1].phase, TouchPhase::Stationary);
}

TEST_F(InputDeviceTest, SticksAndTriggersAreClampedAndReadByPart) {
    Gamepad& pad = devices->ConnectGamepad();
    pad.SetStick(GamepadStick::Right, {std::nanf(""), 0.5f});
    // Each axis is limited on its own, so (2, -0.5) becomes (1, -0.5) and y is not scaled down
    // along with x.
    pad.SetStick(GamepadStick::Left, {2, -0.5f});
    pad.SetTrigger(GamepadTrigger::Left, 1.5f);
    pad.Press(GamepadButton::DpadUp);
    Step();
    EXPECT_EQ(pad.leftStick(), Vector2(1, -0.5f));
    EXPECT_EQ(pad.rightStick(), Vector2(0, 0.5f)) << "not-a-number reads as rest";
    EXPECT_FLOAT_EQ(pad.trigger(GamepadTrigger::Left), 1);
    EXPECT_EQ(pad.dpad(), Vector2(0, 1));
    struct Case {
        const char* path;
        Vector2 expected;
    };
    // A half-axis reads how far the stick is pushed that way, never below zero: with y at -0.5,
    // down gives 0.5 and up gives 0. Single numbers come back in x.
    for (const Case& c : std::vector<Case>{{"<Gamepad>/leftStick/right", {1, 0}},
                                           {"<Gamepad>/leftStick/down", {0.5f, 0}},
                                           {"<Gamepad>/leftStick/up", {0, 0}},
                                           {"<Gamepad>/leftStick/y", {-0.5f, 0}},
                                           {"<Gamepad>/dpad/up", {1, 0}},
                                           {"<Gamepad>/dpad", {0, 1}},
                                           {"<Gamepad>/leftTrigger", {1, 0}}}) {
        std::vector<ControlRef> refs;
        ASSERT_TRUE(ResolveControlPath(c.path, refs)) << c.path;
        EXPECT_EQ(input().Read(refs.front()), c.expected) << c.path;
    }
}

TEST(ControlPathTest, ResolvesWhatTheEngineHasAndNothingElse) {
    struct Case {
        const char* path;
        size_t controls;
    };
    // No engine runs here, so paths resolve against the kinds of control the engine knows, not
    // connected devices. Letter case is ignored. One path may stand for several controls: touch*
    // covers ten slots, touch0 to touch9, so touch10 finds nothing.
    const std::vector<Case> cases = {
        {"<Keyboard>/escape", 1},
        {"<keyboard>/UpArrow", 1},
        {"<Keyboard>/anyKey", 1},
        {"<Mouse>/scroll", 1},
        {"<Touchscreen>/touch*/position", 10},
        {"<Touchscreen>/touch3/press", 1},
        {"<Touchscreen>/position", 1},
        {"<Pointer>/position", 2},
        {"*/{Submit}", 3},
        {"<Gamepad>/{Cancel}", 1},
        {"<Gamepad>/rightStick/left", 1},
        {"<Gamepad>/dpad/right", 1},
        {"<Keyboard>/bogus", 0},
        {"<Pen>/position", 0},
        {"<XRController>/trigger", 0},
        {"*/{NoSuchUsage}", 0},
        {"<Gamepad>/leftStick/sideways", 0},
        {"<Touchscreen>/touch10/press", 0},
        {"<Touchscreen>/touchx/press", 0},
        {"escape", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        std::vector<ControlRef> refs;
        EXPECT_EQ(ResolveControlPath(c.path, refs), c.controls > 0) << c.path;
        EXPECT_EQ(refs.size(), c.controls) << c.path;
    }
}

TEST(InputProcessorTest, ParsesAndApplies) {
    struct Case {
        const char* list;
        Vector2 in;
        int dimension;
        Vector2 expected;
    };
    // Deadzones rescale what lies between min and max: 0.5 with 0.2 and 0.8 gives (0.5 - 0.2) /
    // 0.6 = 0.5, and -0.7 with 0.5 and 1 gives 0.2 / 0.5 = 0.4 with its sign put back. A stick at
    // 0.9 is past max and gives 1.
    const std::vector<Case> cases = {
        {"stickDeadzone(min=0.2,max=0.8)", {0.1f, 0}, 2, {0, 0}},
        {"stickDeadzone(min=0.2,max=0.8)", {0, 0.5f}, 2, {0, 0.5f}},
        {"stickDeadzone(min=0.2,max=0.8)", {0.9f, 0}, 2, {1, 0}},
        {"axisDeadzone(min=0.5,max=1)", {-0.7f, 0}, 1, {-0.4f, 0}},
        {"axisDeadzone", {0.1f, 0}, 1, {0, 0}},
        {"normalize(min=0,max=2)", {1, 0}, 1, {0.5f, 0}},
        {"invertVector2(invertX=false)", {1, 2}, 2, {1, -2}},
        {"scaleVector2(x=2,y=3), invert", {1, 1}, 2, {-2, -3}},
        {"clamp(min=-1,max=0.5)", {0.9f, 0}, 1, {0.5f, 0}},
        {"normalizeVector2", {3, 4}, 2, {0.6f, 0.8f}},
        {"wobble(x=1), scale(factor=2)", {1, 0}, 1, {2, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> unknown;
        auto list = InputProcessor::ParseList(c.list, unknown);
        Vector2 out = InputProcessor::ApplyAll(list, c.in, c.dimension);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.list;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.list;
    }
    // An unknown name is reported and skipped while the rest of the list is kept, which is why the
    // wobble case above still scales 1 to 2.
    std::vector<std::string> unknown;
    InputProcessor::ParseList("wobble(x=1),scale", unknown);
    EXPECT_EQ(unknown, std::vector<std::string>{"wobble"});
}
