/*
 * Sends SDL events and virtual joysticks through SdlInput and checks what reaches the engine's
 * devices and actions. In the fixture's tests a pushed event waits in SDL's queue until Step, when
 * the backend pumps it into the input system, so device and action state is read after a Step. The
 * last two tests go without the fixture: one attaches SdlInput by hand, the other only converts
 * motor levels.
 */
#include "engine/sdl/SdlInput.h"

#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Quellhorn::Engine;

namespace {

// A headless backend that pumps the SDL event queue exactly as the window backend does.
class SdlEventBackend : public HeadlessBackend {
public:
    // SdlInput is made on the first poll because it attaches to the engine's InputSystem, and the
    // backend is built before the engine. The tests work out their pixel positions from the 800 by
    // 600 fallback.
    void PollEvents(Engine& engine) override {
        if (!input) {
            input = std::make_unique<SdlInput>();
            input->SetFallbackWindowSize(800, 600);
            input->Attach(engine.System<InputSystem>());
        }
        PumpSdlEvents(engine, *input);
    }
    std::unique_ptr<SdlInput> input;
};

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        engine = std::make_unique<Engine>(std::make_unique<SdlEventBackend>());
        ASSERT_TRUE(engine->Start());
        LogCapture quiet;
        asset = InputActionAsset::FromFile(QH_FIXTURES_DIR "/input/test_actions.json");
        asset->Enable();
        Step();
    }
    // The backend, owned by the engine, holds SdlInput, so the engine must go before SDL_Quit
    // takes SDL away from it.
    void TearDown() override {
        asset.reset();
        engine.reset();
        SDL_Quit();
    }
    void Step() { engine->Step(0.02); }
    // SDL copies the event into its queue and returns 1 only when it was added. A failed ASSERT
    // here leaves Push, not the calling test.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    InputSystem& input() { return engine->System<InputSystem>(); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<InputActionAsset> asset;
};

// Only the scancode is filled in and the key symbol stays zero, so the lookup has to go by
// scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat;
    return event;
}

} // namespace

TEST_F(SdlInputTest, KeysArriveAsKeyboardStateAndActions) {
    int settings = 0, cancelled = 0;
    asset->FindAction("UI/Settings")->performed.Add([&](const InputActionContext&) { ++settings; });
    asset->FindAction("UI/Settings")->cancelled.Add([&](const InputActionContext&) { ++cancelled; });
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    // A repeat of a held key must not perform the action again, so settings stays at 1.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1));
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    Step();
    ASSERT_NE(input().keyboard(), nullptr);
    EXPECT_TRUE(input().keyboard()->isPressed(Key::Escape));
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(asset->FindAction("Gameplay/Movement")->ReadVector2(), Vector2(0, 1));

    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    Step();
    EXPECT_FALSE(input().keyboard()->isPressed(Key::Escape));
    EXPECT_EQ(cancelled, 1);
}

TEST_F(SdlInputTest, MouseArrivesInPixelsFromTheBottomLeftAndTouchMovesDoNotCount) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 150;
    Push(motion);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    Push(press);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-number y is left at 0, so a scroll of 2 can only come from the precise field.
    wheel.wheel.preciseY = 2;
    Push(wheel);
    // This copy comes last in the queue, so if it counted, x would end at 5 instead of 100.
    SDL_Event fromTouch = motion;
    fromTouch.motion.which = SDL_TOUCH_MOUSEID;
    fromTouch.motion.x = 5;
    Push(fromTouch);
    Step();
    Mouse& mouse = *input().mouse();
    // SDL measures y from the top: 600 - 150 = 450. The button event carries (0, 0) and does not
    // move the pointer.
    EXPECT_EQ(mouse.position(), Vector2(100, 450));
    EXPECT_TRUE(mouse.isPressed(MouseButton::Left));
    EXPECT_EQ(mouse.scroll(), Vector2(0, 2));
    EXPECT_EQ(asset->FindAction("UI/Point")->ReadVector2(), Vector2(100, 450));
    EXPECT_TRUE(asset->FindAction("UI/Click")->IsPressed());
}

TEST_F(SdlInputTest, FingersArriveOnATouchscreenMadeForThem) {
    int added = 0;
    input().deviceAdded.Add([&](InputDevice& device) { added += device.kind() == DeviceKind::Touchscreen; });
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.touchId = 1;
    down.tfinger.fingerId = 42;
    down.tfinger.x = 0.25f;
    down.tfinger.y = 0.5f;
    down.tfinger.pressure = 1;
    Push(down);
    SDL_Event fromMouse = down;
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    fromMouse.tfinger.fingerId = 43;
    Push(fromMouse);
    Step();
    ASSERT_NE(input().touchscreen(), nullptr);
    // The touchscreen may be there before the handler is added, so zero is allowed; two would mean
    // a second one was made.
    EXPECT_LE(added, 1);
    const Touchscreen& screen = *input().touchscreen();
    EXPECT_EQ(screen.touchCount(), 1) << "the mouse is not a finger";
    EXPECT_EQ(screen.primaryTouch().fingerId, 42);
    EXPECT_EQ(screen.primaryTouch().phase, TouchPhase::Began);
    // Finger positions are fractions of the window: 0.25 * 800 = 200 and (1 - 0.5) * 600 = 300.
    EXPECT_EQ(screen.primaryTouch().position, Vector2(200, 300));
    EXPECT_EQ(asset->FindAction("UI/Point")->ReadVector2(), Vector2(200, 300));

    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    Push(up);
    Step();
    EXPECT_EQ(screen.primaryTouch().phase, TouchPhase::Ended);
}

namespace {
struct RumbleLog {
    Uint16 low = 0, high = 0;
    int calls = 0;
};
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* log = static_cast<RumbleLog*>(userdata);
    log->low = low;
    log->high = high;
    ++log->calls;
    return 0;
}
} // namespace

TEST_F(SdlInputTest, ControllersComeAndGoAsGamepadsWithClampedRumble) {
    std::vector<std::string> seen;
    input().deviceAdded.Add([&](InputDevice& d) { seen.push_back("added " + d.name()); });
    input().deviceRemoved.Add([&](InputDevice& d) { seen.push_back("removed " + d.name()); });

    // SDL keeps a pointer to this log, so it has to outlive the virtual joystick.
    RumbleLog rumble;
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Test Pad";
    description.userdata = &rumble;
    description.Rumble = RecordRumble;
    int index = SDL_JoystickAttachVirtualEx(&description);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The index can shift as devices come and go; the instance id stays with this joystick.
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
    Step();
    ASSERT_NE(input().gamepad(), nullptr) << "no controller event arrived";
    Gamepad& pad = *input().gamepad();
    EXPECT_EQ(seen, std::vector<std::string>{"added Test Pad"});

    // SDL finds a joystick by instance id only while it is open, so this also shows that SdlInput
    // opened it.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instance);
    ASSERT_NE(joystick, nullptr);
    // Full right and full up is a corner of length 1.414. It is brought back to length 1, so each
    // axis reads 1 / 1.414 = 0.707.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    Step();
    EXPECT_NEAR(pad.leftStick().x, 0.70710678f, 1e-3f);
    EXPECT_NEAR(pad.leftStick().y, 0.70710678f, 1e-3f) << "SDL's y grows down, the engine's up";
    EXPECT_TRUE(pad.isPressed(GamepadButton::South));
    EXPECT_TRUE(asset->FindAction("UI/Submit")->WasPerformedThisFrame());
    EXPECT_NEAR(asset->FindAction("Gameplay/Movement")->ReadVector2().x, 0.70710678f, 1e-3f);

    pad.SetMotorSpeeds(1.5f, 0.5f);
    EXPECT_FLOAT_EQ(pad.lowFrequencyMotorSpeed(), 1.5f);
    EXPECT_EQ(rumble.low, 65535) << "clamped only on the way to the controller";
    EXPECT_EQ(rumble.high, 32768);

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Step();
    EXPECT_EQ(input().gamepad(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"added Test Pad", "removed Test Pad"}));
}

TEST(SdlInputStart, ControllersPluggedInBeforeTheStartAreThereAtOnceAndOnlyOnce) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        // Locals go in reverse order, so the block destroys the engine, then SdlInput, and both
        // are gone before SDL_Quit.
        SdlInput sdlInput;
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "Early Pad";
        int index = SDL_JoystickAttachVirtualEx(&description);
        ASSERT_GE(index, 0) << SDL_GetError();
        Engine engine(MakeHeadlessBackend());
        InputSystem& input = engine.System<InputSystem>();
        int added = 0;
        input.deviceAdded.Add([&](InputDevice& d) { added += d.kind() == DeviceKind::Gamepad; });
        sdlInput.Attach(input);
        EXPECT_NE(input.gamepad(), nullptr) << "connected before any event was read";
        // SDL's own added event for the pad is still in the queue. Reading it must not connect the
        // pad again after Attach already did.
        PumpSdlEvents(engine, sdlInput);
        EXPECT_EQ(added, 1);
        SDL_JoystickDetachVirtual(index);
    }
    SDL_Quit();
}

TEST(SdlInputMotors, MotorLevelsAreClampedForTheController) {
    struct Case {
        float speed;
        Uint16 level;
    };
    // Levels run from 0 to 65535, so 0.5 gives 32767.5, rounded up to 32768. Not-a-number needs
    // its own answer because converting it to an integer is undefined in C++.
    for (const Case& c :
         std::vector<Case>{{0, 0}, {1, 65535}, {0.5f, 32768}, {1.5f, 65535}, {-0.2f, 0}, {NAN, 0}})
        EXPECT_EQ(SdlInput::MotorLevel(c.speed), c.level) << c.speed;
}
