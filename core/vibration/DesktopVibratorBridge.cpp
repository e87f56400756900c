#include "core/vibration/DesktopVibratorBridge.h"

namespace Quellhorn::Core::Vibration {

bool DesktopVibratorBridge::GetVibratorService(std::string& error) {
    // Having no vibrator is this platform's normal state, not a failed call.
    error.clear();
    return false;
}

bool DesktopVibratorBridge::GetSdkVersion(int32_t& level, std::string& error) {
    level = 0;
    error = NO_VIBRATOR;
    return false;
}

bool DesktopVibratorBridge::VibrateOneShot(int64_t, int32_t) {
    return false;
}

bool DesktopVibratorBridge::VibrateMilliseconds(int64_t) {
    return false;
}

} // namespace Quellhorn::Core::Vibration
