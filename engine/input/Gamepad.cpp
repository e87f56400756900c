/*
 * Keeps one gamepad's state in two layers. The stick and trigger setters clamp a reading, store it
 * as live and mark the device changed only if it differs from what was there. `CommitFrame` copies
 * the live sticks and triggers to the frame copies and commits the buttons. Stick and trigger
 * reads, `ReadControl` included, use the frame copies, so a value set in mid-frame shows up after
 * the next commit.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {

void Gamepad::SetButton(GamepadButton button, bool down) {
    auto index = static_cast<size_t>(button);
    if (index < buttons.size() && buttons[index].Set(down))
        MarkChanged();
}

namespace {
// Clamps to [low, high]; a value that is not a number reads as rest.
float Bounded(float value, float low, float high) {
    // The test comes first because std::clamp hands a NaN back unchanged; an infinity also becomes
    // 0, not the nearest limit.
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}
} // namespace

void Gamepad::SetStick(GamepadStick stick, Vector2 value) {
    Vector2 clamped{Bounded(value.x, -1, 1), Bounded(value.y, -1, 1)};
    Vector2& live = liveSticks[static_cast<size_t>(stick) & 1];
    // Compared after clamping, so a stick held at 1 and then fed 1.3 counts as no change.
    if (live == clamped)
        return;
    live = clamped;
    MarkChanged();
}

void Gamepad::SetTrigger(GamepadTrigger trigger, float value) {
    float& live = liveTriggers[static_cast<size_t>(trigger) & 1];
    float clamped = Bounded(value, 0, 1);
    if (live == clamped)
        return;
    live = clamped;
    MarkChanged();
}

void Gamepad::SetMotorSpeeds(float lowFrequency, float highFrequency) {
    lowMotor = lowFrequency;
    highMotor = highFrequency;
    // Calling an empty std::function throws, so the hook is tested first.
    if (motorOutput)
        motorOutput(lowFrequency, highFrequency);
}

void Gamepad::CommitFrame() {
    for (ButtonState& button : buttons)
        button.Commit();
    frameSticks = liveSticks;
    frameTriggers = liveTriggers;
}

Vector2 Gamepad::dpad() const {
    auto held = [this](GamepadButton b) { return State(b).pressed ? 1.0f : 0.0f; };
    // Opposite directions held together cancel to 0.
    return {held(GamepadButton::DpadRight) - held(GamepadButton::DpadLeft),
            held(GamepadButton::DpadUp) - held(GamepadButton::DpadDown)};
}

Vector2 Gamepad::ReadControl(int control) const {
    // Numbers 15 to 19 belong to no control and fall through to the zero vector at the end.
    if (control >= 0 && control < gamepadButtonCount)
        return {buttons[static_cast<size_t>(control)].Actuation(), 0};
    switch (control) {
    case LeftStickControl:
        return frameSticks[0];
    case RightStickControl:
        return frameSticks[1];
    case LeftTriggerControl:
        return {frameTriggers[0], 0};
    case RightTriggerControl:
        return {frameTriggers[1], 0};
    case DpadControl:
    case DpadXControl:
    case DpadYControl: {
        auto actuated = [this](GamepadButton b) { return State(b).Actuation(); };
        Vector2 value{actuated(GamepadButton::DpadRight) - actuated(GamepadButton::DpadLeft),
                      actuated(GamepadButton::DpadUp) - actuated(GamepadButton::DpadDown)};
        if (control == DpadXControl)
            return {value.x, 0};
        if (control == DpadYControl)
            return {value.y, 0};
        return value;
    }
    default:
        break;
    }
    for (int stick = 0; stick < 2; ++stick) {
        // Control 37 gives part 7 for the left stick, which is skipped, then 37 - 36 = 1 for the
        // right stick: down, so y = -0.6 reads 0.6.
        int part = control - (stick == 0 ? LeftStickUpControl : RightStickUpControl);
        if (part < 0 || part > 5)
            continue;
        Vector2 value = frameSticks[static_cast<size_t>(stick)];
        switch (part) {
        case 0:
            return {std::max(0.0f, value.y), 0};
        case 1:
            return {std::max(0.0f, -value.y), 0};
        case 2:
            return {std::max(0.0f, -value.x), 0};
        case 3:
            return {std::max(0.0f, value.x), 0};
        case 4:
            return {value.x, 0};
        default:
            return {value.y, 0};
        }
    }
    return {};
}

} // namespace Quellhorn::Engine
