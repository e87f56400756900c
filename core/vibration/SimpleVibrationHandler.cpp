/*
 * Runs a gamepad rumble in two steps: VibrateGamepad starts the motors and, through DoAfter, a
 * timer on the manager, whose end calls OnGamepadVibrationEnded to set them to zero.
 * gamepadStopRoutine holds the latest timer.
 */
#include "core/vibration/SimpleVibrationHandler.h"

#include "core/vibration/IGamepadRumble.h"
#include "core/vibration/VibrationManager.h"

namespace Quellhorn::Core::Vibration {

SimpleVibrationHandler::SimpleVibrationHandler(VibrationManager& owner) : manager(&owner) {}

SimpleVibrationHandler::~SimpleVibrationHandler() {
    // The timer's action points at this handler.
    gamepadStopRoutine.Stop();
}

bool SimpleVibrationHandler::Vibrate(float, float) {
    return true;
}

bool SimpleVibrationHandler::VibrateGamepad(float duration, float intensity) {
    IGamepadRumble* gamepad = manager ? manager->gamepadRumble.get() : nullptr;
    if (!gamepad || !gamepad->IsConnected())
        return false;
    gamepad->SetMotorSpeeds(intensity, intensity);
    // Left running, the earlier timer would zero the motors in the middle of the new rumble: 0.1 s
    // followed 0.05 s later by 0.15 s has to end at 0.2 s, not at 0.1 s.
    gamepadStopRoutine.Stop();
    gamepadStopRoutine = DoAfter(duration, [this] { OnGamepadVibrationEnded(); });
    return true;
}

Engine::RoutineHandle SimpleVibrationHandler::DoAfter(float duration, std::function<void()> action) {
    if (!manager)
        return {};
    return manager->StartRoutine(manager->AfterRealSeconds(duration, std::move(action)));
}

void SimpleVibrationHandler::OnGamepadVibrationEnded() {
    // Looked up again because the gamepad may have been disconnected since the rumble began.
    IGamepadRumble* gamepad = manager ? manager->gamepadRumble.get() : nullptr;
    if (gamepad && gamepad->IsConnected())
        gamepad->SetMotorSpeeds(0, 0);
    gamepadStopRoutine = {};
}

} // namespace Quellhorn::Core::Vibration
