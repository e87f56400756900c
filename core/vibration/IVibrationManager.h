#pragma once

namespace Quellhorn::Core::Vibration {

// The vibration service as the rest of the game sees it: short rumbles of a duration and an
// intensity, and the saved on/off switch. Reached through GameController::VibrationManager().
class IVibrationManager {
public:
    virtual ~IVibrationManager() = default;
};

} // namespace Quellhorn::Core::Vibration
