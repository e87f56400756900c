#pragma once

namespace Quellhorn::Core::Input {

// The input service as the rest of the game sees it: the active kind of input, this frame's
// movement and the game's action maps. Reached through GameController::InputManager().
class IInputManager {
public:
    virtual ~IInputManager() = default;
};

} // namespace Quellhorn::Core::Input
