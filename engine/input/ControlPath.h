#pragma once

#include "engine/input/InputDevice.h"

#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

// One control of a device layout as a binding reads it: the layout, the control number the
// device answers to in `ReadControl`, and whether its value is 1D (buttons, axes) or 2D.
struct ControlRef {
    DeviceKind kind = DeviceKind::Keyboard;
    int control = 0;
    int dimension = 1;
    bool operator==(const ControlRef&) const = default;
};

// Appends the controls a path names: "<Keyboard>/escape", "<Gamepad>/leftStick/up",
// "<Touchscreen>/touch*/position" (every finger slot), "*/{Submit}" (every control with that
// usage on any layout), "<Gamepad>/{Cancel}", "<Pointer>/position". Returns false, appending
// nothing, when the path names no control this engine has.
bool ResolveControlPath(std::string_view path, std::vector<ControlRef>& out);

// True when the path's layout is one this engine has ("*", keyboard, mouse, gamepad, touchscreen,
// pointer), whether or not the rest of the path names one of its controls. A binding for another
// layout (a pen, an XR controller, one gamepad model's own button) is expected to lead nowhere.
bool IsKnownLayout(std::string_view path);

// Names in paths and documents compare without regard to case.
bool SameName(std::string_view a, std::string_view b);

} // namespace Quellhorn::Engine
