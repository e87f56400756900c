#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Engine {

// The kinds of device the engine reads. The value is also the device's layout in control paths.
enum class DeviceKind : int { Keyboard = 0, Mouse = 1, Touchscreen = 2, Gamepad = 3 };
inline constexpr int deviceKindCount = 4;

// One button's state: `Set` is called as platform events or scripted input arrive; `Commit`
// freezes what the frame sees, so a press and release inside one frame still reads as a press
// in that frame.
struct ButtonState {
    bool down = false;
    bool pressedPending = false;
    bool releasedPending = false;
    bool pressed = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;

    // Returns true when the state changed.
    bool Set(bool value) {
        if (value == down)
            return false;
        down = value;
        (value ? pressedPending : releasedPending) = true;
        return true;
    }
    void Commit() {
        pressed = down;
        pressedThisFrame = pressedPending;
        releasedThisFrame = releasedPending;
        pressedPending = releasedPending = false;
    }
    // 1 while held or pressed at any moment of this frame, else 0.
    float Actuation() const { return pressed || pressedThisFrame ? 1.0f : 0.0f; }
};

// The base of every input device. Platform code (the window backend's event mapping, or tests
// through the same methods headless) writes state at any time; the input system commits it once
// per frame in the platform-event step, so every reader sees one consistent state per frame.
// Devices are owned by the input system from `AddDevice` until `RemoveDevice`.
class InputDevice {
public:
    InputDevice(DeviceKind kind, std::string name) : deviceKind(kind), deviceName(std::move(name)) {}
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    // The layout of the device.
    DeviceKind kind() const { return deviceKind; }
    // The product name the platform reported, or the virtual device's name.
    const std::string& name() const { return deviceName; }
    // A number unique among the devices of this process, given when the device is added.
    int deviceId() const { return id; }
    // True when some state change arrived since the previous frame.
    bool wasUpdatedThisFrame() const { return updatedThisFrame; }
    // The value of one control, by the control numbers the path resolver hands out: buttons read
    // 1 while held or pressed this frame, axes their value, 2D controls both components.
    virtual Vector2 ReadControl(int control) const = 0;

protected:
    // Derived classes call this whenever an input arrives.
    void MarkChanged() { changedPending = true; }
    // Freezes pending changes into the frame's state.
    virtual void CommitFrame() = 0;

private:
    friend class InputSystem;
    void Commit() {
        updatedThisFrame = changedPending;
        changedPending = false;
        CommitFrame();
    }

    DeviceKind deviceKind;
    std::string deviceName;
    int id = 0;
    bool removing = false;
    bool changedPending = false;
    bool updatedThisFrame = false;
};

} // namespace Quellhorn::Engine
