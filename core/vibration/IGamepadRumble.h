#pragma once

namespace Quellhorn::Core::Vibration {

// The gamepad side of vibration, as the input layer provides it: whether the player is playing
// on a gamepad, whether one is connected, and its two rumble motors.
class IGamepadRumble {
public:
    virtual ~IGamepadRumble() = default;

    // True while the gamepad is the player's active kind of input.
    virtual bool IsGamepadActiveInput() const = 0;
    // True while a gamepad is connected.
    virtual bool IsConnected() const = 0;
    // Sets the current gamepad's low- and high-frequency motors (nominally 0 to 1, passed on as
    // given); does nothing without a gamepad.
    virtual void SetMotorSpeeds(float lowFrequency, float highFrequency) = 0;
};

} // namespace Quellhorn::Core::Vibration
