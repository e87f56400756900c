/*
 * Translates SDL events into the input system's devices. Attach must come first: it adds the
 * keyboard and mouse and opens the controllers already present, and until then Handle takes no
 * events. PumpSdlEvents drains SDL's queue once per call, offers each event to Handle and uses
 * what Handle declines for quitting and window focus. Positions are turned from SDL's y-down to
 * y-up on the way, and `pads` ties each open SDL controller to its Gamepad device by instance id.
 */
#include "engine/sdl/SdlInput.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/input/InputSystem.h"
#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {

namespace {

// Sticks rest a little off centre; below this length they read as centred.
constexpr float stickDeadZone = 0.15f;
// Motors run until the game changes them; this is the longest single request the platform takes.
constexpr Uint32 rumbleMilliseconds = 0xFFFF;

// Scancodes name a key's place on the keyboard, not the letter printed there, so bindings keep
// their position on other layouts. The range cases need Key to list its letters, digits, function
// and numpad keys in a row, in SDL's order: SDL_SCANCODE_C is A + 2 and gives Key::A + 2.
Key KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL puts 0 after 9, on the main row and the keypad alike, so the ranges start at 1 and both
    // zeros are handled in the switch.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Numpad1) + (code - SDL_SCANCODE_KP_1));
    switch (code) {
    case SDL_SCANCODE_0:
        return Key::Digit0;
    case SDL_SCANCODE_KP_0:
        return Key::Numpad0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_GRAVE:
        return Key::Backquote;
    case SDL_SCANCODE_APOSTROPHE:
        return Key::Quote;
    case SDL_SCANCODE_SEMICOLON:
        return Key::Semicolon;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    case SDL_SCANCODE_BACKSLASH:
        return Key::Backslash;
    case SDL_SCANCODE_LEFTBRACKET:
        return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return Key::RightBracket;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LGUI:
        return Key::LeftMeta;
    case SDL_SCANCODE_RGUI:
        return Key::RightMeta;
    case SDL_SCANCODE_APPLICATION:
        return Key::ContextMenu;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_CAPSLOCK:
        return Key::CapsLock;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return Key::NumLock;
    case SDL_SCANCODE_PRINTSCREEN:
        return Key::PrintScreen;
    case SDL_SCANCODE_SCROLLLOCK:
        return Key::ScrollLock;
    case SDL_SCANCODE_PAUSE:
        return Key::Pause;
    case SDL_SCANCODE_KP_ENTER:
        return Key::NumpadEnter;
    case SDL_SCANCODE_KP_DIVIDE:
        return Key::NumpadDivide;
    case SDL_SCANCODE_KP_MULTIPLY:
        return Key::NumpadMultiply;
    case SDL_SCANCODE_KP_PLUS:
        return Key::NumpadPlus;
    case SDL_SCANCODE_KP_MINUS:
        return Key::NumpadMinus;
    case SDL_SCANCODE_KP_PERIOD:
        return Key::NumpadPeriod;
    case SDL_SCANCODE_KP_EQUALS:
        return Key::NumpadEquals;
    default:
        // Keys without a counterpart still reach SetKey, as Key::None.
        return Key::None;
    }
}

// Face buttons are mapped by position, so SDL's A is the lower one. For an unknown button this
// returns false and leaves `out` unset, so callers must check the result first.
bool ButtonFromSdl(uint8_t button, GamepadButton& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::South;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::East;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = GamepadButton::West;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = GamepadButton::North;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = GamepadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = GamepadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        out = GamepadButton::LeftStickPress;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        out = GamepadButton::RightStickPress;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = GamepadButton::Select;
        return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        out = GamepadButton::System;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DpadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DpadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DpadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DpadRight;
        return true;
    default:
        return false;
    }
}

// A stick from its raw axes (-1 to 1, SDL's y down): y up, centred within the dead zone, and
// the rest of the travel spread over 0 to 1.
Vector2 Stick(float x, float y) {
    Vector2 raw{x, -y};
    float length = raw.Magnitude();
    // Returning here also keeps a zero length out of the division below.
    if (length <= stickDeadZone)
        return {};
    // Rescaling makes the output start from 0 at the dead zone's edge instead of jumping to 0.15:
    // a length of 0.575 gives 0.425 / 0.85 = 0.5. A diagonal can be longer than 1, so the result
    // is capped, while dividing by the length keeps the direction.
    float scaled = std::min(1.0f, (length - stickDeadZone) / (1 - stickDeadZone));
    return raw / length * scaled;
}

float Axis(int16_t value) {
    // The raw range is lopsided: 32767 gives exactly 1, but -32768 would fall just below -1
    // without the clamp.
    return std::max(-1.0f, static_cast<float>(value) / 32767.0f);
}

// The game asks at its first scene's creation whether a gamepad is connected: the window
// backend's devices must exist by then, not only from the first frame on.
StartupHook openWindowDevices{StartupPhase::BeforeFirstScene, [] {
                                  // Another kind of backend gives null here and is left alone.
                                  // OpenDevices does its work once, so the later call from
                                  // PollEvents opens nothing twice.
                                  if (auto* window = dynamic_cast<SdlBackend*>(&Engine::Current().backend()))
                                      window->OpenDevices(Engine::Current());
                              }};

} // namespace

SdlInput::SdlInput() {
    // Touches must not move the mouse, nor the mouse make touches: they are different devices.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without gamepad support the keyboard, mouse and touch still work, so this is only a warning.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("Gamepads are not available: {}", SDL_GetError());
}

// Controllers are closed while their subsystem is still running.
SdlInput::~SdlInput() {
    for (Pad& pad : pads)
        SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Keeps pointers to devices the input system hands out, so that system must keep them alive as
// long as events are handled here.
void SdlInput::Attach(InputSystem& system) {
    input = &system;
    keyboard = &system.AddKeyboard();
    mouse = &system.AddMouse();
    // Some touchscreens are not known yet at this point; Handle adds the device with the first
    // finger event instead.
    if (SDL_GetNumTouchDevices() > 0)
        touchscreen = &system.AddTouchscreen();
    // Controllers plugged in already are there from the start; their device-added events,
    // which follow, find them open.
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_IsGameController(index))
            OpenController(index);
}

void SdlInput::SetFallbackWindowSize(int width, int height) {
    fallbackWidth = width;
    fallbackHeight = height;
}

// Turns a speed of 0 to 1 into SDL's 16-bit motor strength: 0.5 gives 32767.5, rounded to 32768.
// Higher speeds are capped at full strength.
uint16_t SdlInput::MotorLevel(float speed) {
    // Written as a negation so that a value that is not a number also stops the motor.
    if (!(speed > 0))
        return 0;
    return static_cast<uint16_t>(std::lround(std::min(speed, 1.0f) * 65535.0f));
}

// Gives the size in window units, the ones SDL's mouse positions use, not in drawn pixels. Events
// whose window id is unknown get the fallback size.
void SdlInput::WindowSize(uint32_t windowId, int& width, int& height) const {
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        SDL_GetWindowSize(window, &width, &height);
        return;
    }
    width = fallbackWidth;
    height = fallbackHeight;
}

// The pointer leads into `pads`, so it is good only until a pad is added or removed.
SdlInput::Pad* SdlInput::FindPad(int32_t instance) {
    auto found = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.instance == instance; });
    return found == pads.end() ? nullptr : &*found;
}

void SdlInput::OpenController(int joystickIndex) {
    if (!input)
        return;
    // The index is a place in SDL's current device list and can shift as devices come and go; the
    // instance id stays with one connection, so pads are known by that.
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(joystickIndex);
    // A controller opened by Attach is announced again by its device-added event; this keeps it
    // from becoming two gamepads.
    if (FindPad(instance))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(joystickIndex);
    if (!controller) {
        Log::Warning("A gamepad could not be opened: {}", SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Gamepad& device = input->AddGamepad(name ? name : "Gamepad");
    // The device's motor function holds the raw controller pointer, so CloseController has to
    // clear it before the controller is closed.
    device.motorOutput = [controller](float low, float high) {
        SDL_GameControllerRumble(controller, MotorLevel(low), MotorLevel(high), rumbleMilliseconds);
    };
    // The four stored axes start centred, until the first motion events arrive.
    pads.push_back({instance, controller, &device, {0, 0, 0, 0}});
}

void SdlInput::CloseController(int32_t instance) {
    auto found = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.instance == instance; });
    if (found == pads.end())
        return;
    // The entry is copied out because erasing it invalidates `found`, and its device and
    // controller are still needed.
    Pad pad = *found;
    pads.erase(found);
    // The order matters: first the motor function goes, so nothing can reach the controller
    // through it, then the device is removed, and the controller is closed last. The device is not
    // touched after its removal.
    pad.device->motorOutput = nullptr;
    if (input)
        input->RemoveDevice(*pad.device);
    SDL_GameControllerClose(pad.controller);
}

// Returns true for each kind of event handled here, even when the event itself is ignored, so
// PumpSdlEvents looks no further. Window and quit events come back false.
bool SdlInput::Handle(const SDL_Event& event) {
    if (!input)
        return false;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key sends repeated key-down events; dropping them leaves one press and one
        // release.
        if (!event.key.repeat)
            keyboard->SetKey(KeyFromScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        return true;
    case SDL_MOUSEMOTION: {
        // Mouse events SDL makes from touches are dropped, here and for buttons and the wheel, or
        // a finger would count twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return true;
        int width, height;
        WindowSize(event.motion.windowID, width, height);
        // SDL measures y from the top and the input system from the bottom: in a window 960 high,
        // y = 100 becomes 860.
        mouse->MoveTo({static_cast<float>(event.motion.x), static_cast<float>(height - event.motion.y)});
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID)
            return true;
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            mouse->SetButton(MouseButton::Left, down);
            break;
        case SDL_BUTTON_RIGHT:
            mouse->SetButton(MouseButton::Right, down);
            break;
        case SDL_BUTTON_MIDDLE:
            mouse->SetButton(MouseButton::Middle, down);
            break;
        case SDL_BUTTON_X1:
            mouse->SetButton(MouseButton::Back, down);
            break;
        case SDL_BUTTON_X2:
            mouse->SetButton(MouseButton::Forward, down);
            break;
        default:
            break;
        }
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return true;
        // With reversed scrolling the system delivers negated amounts; multiplying by -1 restores
        // the wheel's own direction.
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        mouse->AddScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The reverse case of the mouse checks above: touches SDL makes from the mouse.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return true;
        if (!touchscreen)
            touchscreen = &input->AddTouchscreen();
        int width, height;
        WindowSize(event.tfinger.windowID, width, height);
        // Finger positions are fractions of the window, from 0 to 1 with y down. In a 540x960
        // window (0.25, 0.25) becomes (135, 720).
        Vector2 pixels{event.tfinger.x * static_cast<float>(width),
                       (1 - event.tfinger.y) * static_cast<float>(height)};
        // The id stays the same from finger down to finger up, which is how simultaneous touches
        // are told apart.
        int64_t finger = event.tfinger.fingerId;
        if (event.type == SDL_FINGERDOWN)
            touchscreen->BeginTouch(finger, pixels, event.tfinger.pressure);
        else if (event.type == SDL_FINGERMOTION)
            touchscreen->MoveTouch(finger, pixels, event.tfinger.pressure);
        else
            touchscreen->EndTouch(finger, pixels);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, while in the removal event and in the button and axis
        // events it is an instance id.
        OpenController(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        GamepadButton button;
        // The conditions run in order, so `button` is read only after ButtonFromSdl has filled it.
        // Buttons from an unopened controller or without a counterpart are ignored.
        if (Pad* pad = FindPad(event.cbutton.which); pad && ButtonFromSdl(event.cbutton.button, button))
            pad->device->SetButton(button, event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = FindPad(event.caxis.which);
        if (!pad)
            return true;
        // Sticks come as -1 to 1; triggers use only 0 to 1 of this and are passed on without a
        // dead zone.
        float value = Axis(event.caxis.value);
        switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY:
        case SDL_CONTROLLER_AXIS_RIGHTX:
        case SDL_CONTROLLER_AXIS_RIGHTY: {
            // An event carries a single axis, but the dead zone needs the stick's full length, so
            // the latest value of each axis is kept and the stick is worked out from its pair. SDL
            // numbers the axes left x, left y, right x, right y from 0, so the right stick's pair
            // starts at 2.
            pad->axes[event.caxis.axis] = value;
            bool left = event.caxis.axis <= SDL_CONTROLLER_AXIS_LEFTY;
            int first = left ? 0 : 2;
            pad->device->SetStick(left ? GamepadStick::Left : GamepadStick::Right,
                                  Stick(pad->axes[first], pad->axes[first + 1]));
            break;
        }
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            pad->device->SetTrigger(GamepadTrigger::Left, value);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            pad->device->SetTrigger(GamepadTrigger::Right, value);
            break;
        default:
            break;
        }
        return true;
    }
    default:
        return false;
    }
}

// Empties the queue completely, so a frame sees all the input that arrived before it. The input
// must be attached beforehand, or its events are passed over.
void PumpSdlEvents(Engine& engine, SdlInput& sdlInput) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (sdlInput.Handle(event))
            continue;
        // Only events that Handle declined get here; those other than a quit request or a focus
        // change are dropped.
        if (event.type == SDL_QUIT)
            engine.RequestQuit();
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            engine.NotifyFocus(true);
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            engine.NotifyFocus(false);
    }
}

} // namespace Quellhorn::Engine
