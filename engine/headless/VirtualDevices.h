#pragma once

#include "engine/input/InputSystem.h"

#include <string>

namespace Quellhorn::Engine {

// Scripted devices for headless runs. Making one connects a virtual keyboard, mouse and
// touchscreen to the running engine's input; gamepads come and go on request. The devices are
// the same classes the window backend feeds, owned by the input system, so scripts press keys,
// move sticks and touch through exactly the calls real events arrive by.
class VirtualDevices {
public:
    // Connects the keyboard, mouse and touchscreen; they stay until removed or the engine ends.
    VirtualDevices();

    // The connected devices, fed by the script.
    Keyboard& keyboard;
    Mouse& mouse;
    Touchscreen& touchscreen;

    // Connects a gamepad (raising `deviceAdded`); it lives until `Disconnect`.
    Gamepad& ConnectGamepad(std::string name = "Virtual Gamepad");
    // Removes any device (raising `deviceRemoved`).
    void Disconnect(InputDevice& device) { InputSystem::Current().RemoveDevice(device); }
};

} // namespace Quellhorn::Engine
