#pragma once

#include "core/save/ISave.h"
#include "engine/Json.h"

namespace Quellhorn::Core::Vibration {

// The save record "Vibration": the player's switch for every vibration, on until turned off.
class VibrationSave : public Save::ISave {
public:
    // The save record name.
    static constexpr const char* SAVE_NAME = "Vibration";

    // False once the player has switched vibration off in the settings.
    bool isVibrationEnabled = true;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) override {
        visitor.Field("isVibrationEnabled", isVibrationEnabled);
    }
};

} // namespace Quellhorn::Core::Vibration
