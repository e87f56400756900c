#pragma once

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Vibration {

// The calls into the Android application framework that phone vibration needs, as the platform
// layer provides them: the activity's vibrator service, the API level, and the two ways of
// vibrating (a one-shot effect with an amplitude from API level 26, the plain millisecond call
// before it). The game's own arithmetic sits above this in AndroidVibrationHandler; builds without
// the framework use DesktopVibratorBridge, which reports that there is no vibrator.
class IAndroidVibratorBridge {
public:
    virtual ~IAndroidVibratorBridge() = default;

    // Asks the current activity for its "vibrator" service. True when it has one; false with
    // `error` left empty when it has none, or with the platform's message when the call failed.
    virtual bool GetVibratorService(std::string& error) = 0;
    // Reads the Android API level into `level`; false with the platform's message on failure.
    virtual bool GetSdkVersion(int32_t& level, std::string& error) = 0;
    // Makes a one-shot effect of `milliseconds` at `amplitude` (1 to 255) and hands it to the
    // service; false when a call failed.
    virtual bool VibrateOneShot(int64_t milliseconds, int32_t amplitude) = 0;
    // Vibrates for `milliseconds` through the service's plain call; false when the call failed.
    virtual bool VibrateMilliseconds(int64_t milliseconds) = 0;
    // The platform's default short vibration, independent of the service.
    virtual void DefaultVibration() = 0;
};

} // namespace Quellhorn::Core::Vibration
