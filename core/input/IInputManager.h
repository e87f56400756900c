#pragma once

#include "core/input/InputType.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace Quellhorn::Core::Input {

class InputAsset;
class JoystickBehavior;
class HighlightsParentBehavior;

// The input service as the rest of the game sees it: the active kind of input, this frame's
// movement and the game's action maps. Reached through GameController::InputManager().
class IInputManager {
public:
    virtual ~IInputManager() = default;

    // The kind of input in use now.
    virtual InputType ActiveInput() const = 0;
    // The game's action set; it lives as long as the service.
    virtual Input::InputAsset& InputAsset() = 0;
    // This frame's movement, each axis -1 to 1: the on-screen stick's value while it is the
    // active input, else the movement action's.
    virtual Engine::Vector2 MovementValue() const = 0;
    // The registered on-screen stick, or null.
    virtual JoystickBehavior* Joystick() const = 0;
    // The focus-arrow presenter, or null (also once destroyed).
    virtual HighlightsParentBehavior* Highlights() const = 0;
    // Raised with the previous and the new kind on every switch.
    virtual Engine::Event<InputType, InputType>& onInputChanged() = 0;
    // Remembers the stick, enabled while the on-screen stick is the active input, else disabled.
    virtual void RegisterJoystick(JoystickBehavior* stick) = 0;
    // Forgets the stick, but only when `stick` is the one registered.
    virtual void RemoveJoystick(JoystickBehavior* stick) = 0;
};

} // namespace Quellhorn::Core::Input
