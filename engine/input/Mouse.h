#pragma once

#include "engine/input/InputDevice.h"

#include <array>

namespace Quellhorn::Engine {

// The mouse's buttons; Forward and Back are the side buttons.
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2, Forward = 3, Back = 4 };

// The mouse: pointer position in screen pixels from the bottom-left, the frame's movement and
// scroll, and five buttons. It is a pointer, never a touchscreen.
class Mouse : public InputDevice {
public:
    // Control numbers in paths.
    enum Control : int {
        PositionControl = 0,
        DeltaControl = 1,
        ScrollControl = 2,
        LeftButtonControl = 3,
        RightButtonControl = 4,
        MiddleButtonControl = 5,
        ForwardButtonControl = 6,
        BackButtonControl = 7,
    };

    // A mouse at the bottom-left corner with every button up.
    explicit Mouse(std::string name = "Mouse") : InputDevice(DeviceKind::Mouse, std::move(name)) {}

    // Moves the pointer to `pixels` (from the bottom-left of the screen).
    void MoveTo(Vector2 pixels);
    // Feeds a button going down or up.
    void SetButton(MouseButton button, bool down);
    // Adds wheel movement: y up is away from the user, in wheel steps.
    void AddScroll(Vector2 steps);

    // The pointer position in this frame, in pixels from the bottom-left.
    Vector2 position() const { return framePosition; }
    // How far the pointer moved since the previous frame, in pixels.
    Vector2 delta() const { return frameDelta; }
    // Wheel steps received since the previous frame.
    Vector2 scroll() const { return frameScroll; }
    // Held in this frame; went down or up at some moment since the previous frame.
    bool isPressed(MouseButton button) const { return State(button).pressed; }
    bool wasPressedThisFrame(MouseButton button) const { return State(button).pressedThisFrame; }
    bool wasReleasedThisFrame(MouseButton button) const { return State(button).releasedThisFrame; }

    // Position, delta and scroll in pixels and steps; buttons 1 while held or pressed this frame.
    Vector2 ReadControl(int control) const override;

protected:
    void CommitFrame() override;

private:
    const ButtonState& State(MouseButton button) const { return buttons[static_cast<size_t>(button) % 5]; }

    std::array<ButtonState, 5> buttons{};
    Vector2 livePosition, framePosition, frameDelta, pendingScroll, frameScroll;
};

} // namespace Quellhorn::Engine
