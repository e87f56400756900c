#pragma once

namespace Quellhorn::Core::Vibration {

// The vibration service as the rest of the game sees it: short rumbles of a duration and an
// intensity, and the saved on/off switch. Reached through GameController::VibrationManager().
class IVibrationManager {
public:
    virtual ~IVibrationManager() = default;

    // Vibrates for `duration` seconds at `intensity` (0 to 1) on the phone, or on the gamepad while
    // it is the active input; nothing when the duration is not above 0 or vibration is switched off.
    virtual void Vibrate(float duration, float intensity) = 0;
    // The player's switch, as saved in the record "Vibration".
    virtual bool IsVibrationEnabled() const = 0;
    // Changes the switch in the record; it is stored with the next save.
    virtual void SetIsVibrationEnabled(bool enabled) = 0;
    // 0.08 s at 0.4.
    virtual void LightVibration() = 0;
    // 0.1 s at 0.6.
    virtual void MediumVibration() = 0;
    // 0.15 s at 1.
    virtual void StrongVibration() = 0;
};

} // namespace Quellhorn::Core::Vibration
