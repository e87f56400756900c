#pragma once

#include "core/vibration/IGamepadRumble.h"

namespace Quellhorn::Core::Input {

// The gamepad side of vibration on the engine's devices: the gamepad used or connected last, and
// the input service's active kind of input. Holds nothing, so it may outlive both.
class InputGamepadRumble : public Vibration::IGamepadRumble {
public:
    // True while the input service says the gamepad is in use.
    bool IsGamepadActiveInput() const override;
    // True while the engine has a gamepad.
    bool IsConnected() const override;
    // Sets the motors of the engine's current gamepad; nothing without one.
    void SetMotorSpeeds(float lowFrequency, float highFrequency) override;
};

} // namespace Quellhorn::Core::Input
