#include "core/vibration/AndroidVibrationHandler.h"

#include "engine/Log.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Quellhorn::Core::Vibration {

namespace {

// The first API level whose vibrator takes a one-shot effect with an amplitude.
constexpr int32_t OneShotApiLevel = 26;

} // namespace

AndroidVibrationHandler::AndroidVibrationHandler(VibrationManager& owner,
                                                 std::shared_ptr<IAndroidVibratorBridge> bridge)
    : SimpleVibrationHandler(owner) {
    if (!bridge)
        return;
    std::string error;
    if (!bridge->GetVibratorService(error)) {
        if (error.empty())
            Engine::Log::Info("This device has no phone vibrator; vibrations rumble a connected gamepad");
        else
            Engine::Log::Error("Phone vibration is unavailable: {}", error);
        return;
    }
    if (!bridge->GetSdkVersion(sdkVersion, error)) {
        Engine::Log::Error("Phone vibration is unavailable: {}", error);
        sdkVersion = 0;
        return;
    }
    vibrationService = std::move(bridge);
}

bool AndroidVibrationHandler::Vibrate(float duration, float intensity) {
    if (!vibrationService)
        return false;
    if (sdkVersion >= OneShotApiLevel)
        return vibrationService->VibrateOneShot(Milliseconds(duration), Amplitude(intensity));
    return vibrationService->VibrateMilliseconds(Milliseconds(duration));
}

int64_t AndroidVibrationHandler::Milliseconds(float duration) {
    // In float, not double: 0.08f is just below 0.08, and only the float product rounds to 80.
    float milliseconds = duration * 1000.0f;
    if (!(milliseconds > 0))
        return 0;
    // 2^63 is exactly representable in float; anything at or above it does not fit.
    if (milliseconds >= 9223372036854775808.0f)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(milliseconds);
}

int32_t AndroidVibrationHandler::Amplitude(float intensity) {
    // Written so that a NaN intensity counts as 0 rather than reaching the integer conversion.
    float clamped = intensity > 0 ? std::min(intensity, 1.0f) : 0.0f;
    return static_cast<int32_t>(clamped * 254.0f + 1.0f);
}

} // namespace Quellhorn::Core::Vibration
