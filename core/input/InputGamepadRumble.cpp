/*
 * Passes vibration requests to the gamepad the engine has at that moment, and answers from the
 * input service whether the gamepad is the active input.
 */
#include "core/input/InputGamepadRumble.h"

#include "core/input/IInputManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"

namespace Quellhorn::Core::Input {

namespace {

Engine::Gamepad* CurrentGamepad() {
    // This object may outlive the engine, so existence is tested before Current(), and the gamepad
    // is fetched for each call instead of being kept.
    if (!Engine::Engine::Exists())
        return nullptr;
    Engine::InputSystem* input = Engine::Engine::Current().FindSystem<Engine::InputSystem>();
    return input ? input->gamepad() : nullptr;
}

} // namespace

bool InputGamepadRumble::IsGamepadActiveInput() const {
    IInputManager* input = ServiceLocator::InputManager();
    return input && input->ActiveInput() == InputType::Gamepad;
}

bool InputGamepadRumble::IsConnected() const {
    return CurrentGamepad() != nullptr;
}

void InputGamepadRumble::SetMotorSpeeds(float lowFrequency, float highFrequency) {
    if (Engine::Gamepad* gamepad = CurrentGamepad())
        gamepad->SetMotorSpeeds(lowFrequency, highFrequency);
}

} // namespace Quellhorn::Core::Input
