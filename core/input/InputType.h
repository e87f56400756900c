#pragma once

namespace Quellhorn::Core::Input {

// The kind of input the player is using: the on-screen stick on a touch screen (with touches and
// clicks), the keyboard, or a gamepad. The values are stored in the save record "Input".
enum class InputType : int { UIJoystick = 1, Keyboard = 2, Gamepad = 4 };

} // namespace Quellhorn::Core::Input
