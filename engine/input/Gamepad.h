#pragma once

#include "engine/input/InputDevice.h"

#include <array>
#include <functional>

namespace Quellhorn::Engine {

// Buttons by their place: the face buttons by compass point, whatever their labels say.
enum class GamepadButton : int {
    South = 0,
    East = 1,
    West = 2,
    North = 3,
    LeftShoulder = 4,
    RightShoulder = 5,
    LeftStickPress = 6,
    RightStickPress = 7,
    Start = 8,
    Select = 9,
    DpadUp = 10,
    DpadDown = 11,
    DpadLeft = 12,
    DpadRight = 13,
    System = 14,
};
inline constexpr int gamepadButtonCount = 15;
// The two sticks and the two analog triggers.
enum class GamepadStick : int { Left = 0, Right = 1 };
enum class GamepadTrigger : int { Left = 0, Right = 1 };

// A gamepad: two sticks (-1 to 1 per axis, y up), two triggers (0 to 1), the face, shoulder,
// stick, menu and d-pad buttons, and two rumble motors. Motor speeds are kept exactly as the
// game set them; the platform clamps them only when it hands them to the hardware.
class Gamepad : public InputDevice {
public:
    // Control numbers in paths: buttons first (their `GamepadButton` value), then these.
    enum Control : int {
        LeftStickControl = 20,
        RightStickControl = 21,
        DpadControl = 22,
        LeftTriggerControl = 23,
        RightTriggerControl = 24,
        // Per stick: up, down, left, right (0 to 1 each), x, y.
        LeftStickUpControl = 30,
        RightStickUpControl = 36,
        DpadXControl = 42,
        DpadYControl = 43,
    };

    // A gamepad at rest with its motors off.
    explicit Gamepad(std::string name = "Gamepad") : InputDevice(DeviceKind::Gamepad, std::move(name)) {}

    // Feeds a button going down or up; Press and Release are shorthands.
    void SetButton(GamepadButton button, bool down);
    void Press(GamepadButton button) { SetButton(button, true); }
    void Release(GamepadButton button) { SetButton(button, false); }
    // Moves a stick; each axis from -1 to 1 (values beyond are clamped, not-a-number reads 0), y up.
    void SetStick(GamepadStick stick, Vector2 value);
    // Sets a trigger from 0 (rest) to 1 (clamped).
    void SetTrigger(GamepadTrigger trigger, float value);

    // Held in this frame; went down or up at some moment since the previous frame.
    bool isPressed(GamepadButton button) const { return State(button).pressed; }
    bool wasPressedThisFrame(GamepadButton button) const { return State(button).pressedThisFrame; }
    bool wasReleasedThisFrame(GamepadButton button) const { return State(button).releasedThisFrame; }
    // Stick positions this frame, each axis -1 to 1, y up.
    Vector2 stick(GamepadStick which) const { return frameSticks[static_cast<size_t>(which) & 1]; }
    Vector2 leftStick() const { return frameSticks[0]; }
    Vector2 rightStick() const { return frameSticks[1]; }
    // A trigger this frame, 0 at rest to 1.
    float trigger(GamepadTrigger which) const { return frameTriggers[static_cast<size_t>(which) & 1]; }
    // The d-pad as a vector: x right, y up, each -1, 0 or 1.
    Vector2 dpad() const;

    // Sets the low- and high-frequency motors (nominally 0 to 1, kept as given).
    void SetMotorSpeeds(float lowFrequency, float highFrequency);
    // Stops both motors.
    void ResetHaptics() { SetMotorSpeeds(0, 0); }
    // The motor speeds as last set, unclamped.
    float lowFrequencyMotorSpeed() const { return lowMotor; }
    float highFrequencyMotorSpeed() const { return highMotor; }
    // Set by the platform to receive every motor change; empty for virtual gamepads.
    std::function<void(float lowFrequency, float highFrequency)> motorOutput;

    // Buttons and stick directions 0 to 1, axes -1 to 1, sticks and the d-pad as vectors.
    Vector2 ReadControl(int control) const override;

protected:
    void CommitFrame() override;

private:
    const ButtonState& State(GamepadButton button) const {
        return buttons[static_cast<size_t>(button) % gamepadButtonCount];
    }

    std::array<ButtonState, gamepadButtonCount> buttons{};
    std::array<Vector2, 2> liveSticks{}, frameSticks{};
    std::array<float, 2> liveTriggers{}, frameTriggers{};
    float lowMotor = 0, highMotor = 0;
};

} // namespace Quellhorn::Engine
