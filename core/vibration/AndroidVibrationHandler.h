#pragma once

#include "core/vibration/IAndroidVibratorBridge.h"
#include "core/vibration/SimpleVibrationHandler.h"

#include <cstdint>
#include <memory>

namespace Quellhorn::Core::Vibration {

// The handler of the phone build: vibrates through the Android vibrator service, with a one-shot
// effect of an amplitude from API level 26 on and the plain millisecond call before it; gamepad
// rumbles work as in its base. The service and the API level are fetched once, when the handler
// is made; a failure then is logged once and leaves the handler without a service, so every phone
// vibration reports false.
class AndroidVibrationHandler : public SimpleVibrationHandler {
public:
    // A handler working for `owner` through `bridge`, which it keeps only when the service was found.
    AndroidVibrationHandler(VibrationManager& owner, std::shared_ptr<IAndroidVibratorBridge> bridge);

    // Vibrates the phone for `duration` seconds at `intensity` (clamped to 0 to 1); false without a
    // service or when the platform's call failed.
    bool Vibrate(float duration, float intensity) override;

    // True when the vibrator service was found.
    bool HasVibrationService() const { return vibrationService != nullptr; }
    bool HasPhoneVibrator() const override { return HasVibrationService(); }
    // The Android API level; 0 when it could not be read.
    int32_t SdkVersion() const { return sdkVersion; }

    // `duration` seconds as whole milliseconds, worked out in float so that 0.08 s is 80 ms; 0 for
    // nothing above 0, the largest 64-bit value for durations beyond it.
    static int64_t Milliseconds(float duration);
    // The amplitude of a one-shot effect, 1 to 255, for `intensity` clamped to 0 to 1.
    static int32_t Amplitude(float intensity);

private:
    // The bridge while the vibrator service is available; null without one.
    std::shared_ptr<IAndroidVibratorBridge> vibrationService;
    int32_t sdkVersion = 0;
};

} // namespace Quellhorn::Core::Vibration
