/*
 * Collects pointer, button and wheel input as it arrives and publishes it once per frame: the
 * setters touch live state, and CommitFrame turns it into what ReadControl returns.
 */
#include "engine/input/Mouse.h"

namespace Quellhorn::Engine {

void Mouse::MoveTo(Vector2 pixels) {
    livePosition = pixels;
    MarkChanged();
}

void Mouse::SetButton(MouseButton button, bool down) {
    // A negative button converts to a huge size_t, so one comparison rejects both ends.
    auto index = static_cast<size_t>(button);
    if (index < buttons.size() && buttons[index].Set(down))
        MarkChanged();
}

void Mouse::AddScroll(Vector2 steps) {
    pendingScroll += steps;
    MarkChanged();
}

void Mouse::CommitFrame() {
    // Must run before framePosition is overwritten: from (100, 50), moves to (110, 50) and then
    // (130, 40) give one delta of (30, -10).
    frameDelta = livePosition - framePosition;
    framePosition = livePosition;
    frameScroll = pendingScroll;
    pendingScroll = {};
    for (ButtonState& button : buttons)
        button.Commit();
}

Vector2 Mouse::ReadControl(int control) const {
    switch (control) {
    case PositionControl:
        return framePosition;
    case DeltaControl:
        return frameDelta;
    case ScrollControl:
        return frameScroll;
    case LeftButtonControl:
    case RightButtonControl:
    case MiddleButtonControl:
    case ForwardButtonControl:
    case BackButtonControl:
        return {buttons[static_cast<size_t>(control - LeftButtonControl)].Actuation(), 0};
    default:
        return {};
    }
}

} // namespace Quellhorn::Engine
