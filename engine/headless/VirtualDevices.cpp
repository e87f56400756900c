/*
 * Adds the virtual devices to the current input system and keeps references to them, which hold
 * only as long as that system keeps the devices.
 */
#include "engine/headless/VirtualDevices.h"

namespace Quellhorn::Engine {

VirtualDevices::VirtualDevices()
    : keyboard(InputSystem::Current().AddKeyboard("Virtual Keyboard")),
      mouse(InputSystem::Current().AddMouse("Virtual Mouse")),
      touchscreen(InputSystem::Current().AddTouchscreen("Virtual Touchscreen")) {}

Gamepad& VirtualDevices::ConnectGamepad(std::string name) {
    return InputSystem::Current().AddGamepad(std::move(name));
}

} // namespace Quellhorn::Engine
