#pragma once

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/input/ControlPath.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Engine {

class InputActionAsset;

// The engine's input service: it owns the connected devices, freezes their state once per frame
// in the platform-event step, and in the input step evaluates every enabled action and delivers
// the frame's started, performed and cancelled events. Delivery first takes a snapshot of every
// handler list involved, so a handler subscribed while the frame's events are being delivered
// (a window opened by one action listening to another bound to the same key) hears the next
// press, not this one.
class InputSystem : public EngineSystem {
public:
    // Made on first use with no devices; destroying it leaves assets unregistered, never dangling.
    InputSystem() = default;
    ~InputSystem() override;

    // The running engine's input service.
    static InputSystem& Current() { return Engine::Current().System<InputSystem>(); }

    // Connects a device; `deviceAdded` is raised inside the call.
    Keyboard& AddKeyboard(std::string name = "Keyboard");
    Mouse& AddMouse(std::string name = "Mouse");
    Touchscreen& AddTouchscreen(std::string name = "Touchscreen");
    Gamepad& AddGamepad(std::string name = "Gamepad");
    // Raises `deviceRemoved`, then destroys the device; references to it end with the call.
    void RemoveDevice(InputDevice& device);

    // Raised with a device just connected, or about to be removed.
    Event<InputDevice&> deviceAdded, deviceRemoved;

    // Every connected device, in the order they were added.
    const std::vector<InputDevice*>& devices() const { return deviceList; }
    // The keyboard, mouse or touchscreen used last (the first connected until another of its kind
    // is used), or null.
    Keyboard* keyboard() const;
    Mouse* mouse() const;
    Touchscreen* touchscreen() const;
    // The gamepad used or connected last, or null when none is connected.
    Gamepad* gamepad() const { return currentGamepad; }
    // Every connected gamepad, in the order they were added.
    const std::vector<InputDevice*>& gamepads() const {
        return byKind[static_cast<size_t>(DeviceKind::Gamepad)];
    }

    // A control's value this frame over every device of its layout: the strongest one.
    Vector2 Read(const ControlRef& ref) const;

    // Evaluates the enabled actions and delivers this frame's events, once per frame. The input
    // step calls it; another system that reads actions in that step calls it first, so it never
    // depends on which system was made first.
    void ProcessActions();

    // Frame step 1: freezes every device's state for the frame.
    void OnPlatformEvents() override;
    // Frame step 4: the actions.
    void OnInput() override { ProcessActions(); }

private:
    friend class InputAction;
    friend class InputActionAsset;

    struct Pending {
        InputAction* action;
        InputActionPhase phase;
        Vector2 value;
        Event<const InputActionContext&>::Snapshot handlers;
    };
    template <class T> T& Connect(std::unique_ptr<T> device);
    void Queue(InputAction& action, InputActionPhase phase, Vector2 value);
    // Forgets this frame's undelivered events of an action being disabled or destroyed.
    void Drop(const InputAction& action);
    void Register(InputActionAsset& asset);
    void Unregister(InputActionAsset& asset);

    std::vector<std::unique_ptr<InputDevice>> owned;
    std::vector<InputDevice*> deviceList;
    std::array<std::vector<InputDevice*>, deviceKindCount> byKind;
    Gamepad* currentGamepad = nullptr;
    // The keyboard, mouse and touchscreen used last, by kind; null until one of the kind is used.
    std::array<InputDevice*, deviceKindCount> lastUsed{};
    // The device of `kind` used last, else the first connected, else null.
    InputDevice* Current(DeviceKind kind) const;
    int nextDeviceId = 1;

    std::vector<InputActionAsset*> assets;
    std::vector<Pending> pending;
    int64_t processedFrame = -1;
};

} // namespace Quellhorn::Engine
