#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>

namespace Quellhorn::Core::Vibration {

class VibrationManager;

// The device work behind the vibration service, for platforms without a phone vibrator: phone
// vibrations do nothing, and gamepad rumbles set both motors and stop them again after their
// duration of real time. A new rumble during a running one replaces its intensity and restarts the
// timer. Owned by its VibrationManager, on which its timer runs, and lives as long as it.
class SimpleVibrationHandler {
public:
    // A handler working for `owner`.
    explicit SimpleVibrationHandler(VibrationManager& owner);
    // Stops the running timer.
    virtual ~SimpleVibrationHandler();
    SimpleVibrationHandler(const SimpleVibrationHandler&) = delete;
    SimpleVibrationHandler& operator=(const SimpleVibrationHandler&) = delete;

    // Vibrates the phone for `duration` seconds at `intensity`; here nothing happens and it reports true.
    virtual bool Vibrate(float duration, float intensity);
    // True when the phone has a vibrator this handler can drive; here never.
    virtual bool HasPhoneVibrator() const { return false; }
    // Sets both gamepad motors to `intensity` (as given) for `duration` seconds of real time;
    // false without a connected gamepad.
    virtual bool VibrateGamepad(float duration, float intensity);
    // Calls `action` after `duration` seconds of real time, on a routine of the manager.
    virtual Engine::RoutineHandle DoAfter(float duration, std::function<void()> action);
    // Stops both motors of the current gamepad, if any, and forgets the timer.
    virtual void OnGamepadVibrationEnded();

protected:
    // The service this handler works for.
    Engine::Ref<VibrationManager> manager;
    // The timer of the running gamepad rumble; not running when none is.
    Engine::RoutineHandle gamepadStopRoutine;
};

} // namespace Quellhorn::Core::Vibration
