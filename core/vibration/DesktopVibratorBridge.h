#pragma once

#include "core/vibration/IAndroidVibratorBridge.h"

namespace Quellhorn::Core::Vibration {

// The vibrator bridge of builds that run without the Android framework: there is no vibrator
// service (which is no failure here), so every phone vibration does nothing and the vibration
// service rumbles a connected gamepad instead.
class DesktopVibratorBridge final : public IAndroidVibratorBridge {
public:
    // The message given for every call that needs the framework.
    static constexpr const char* NO_VIBRATOR = "there is no Android vibrator service on this platform";

    // Always false with `error` empty: the platform has no vibrator.
    bool GetVibratorService(std::string& error) override;
    // Always fails with NO_VIBRATOR.
    bool GetSdkVersion(int32_t& level, std::string& error) override;
    // Always false.
    bool VibrateOneShot(int64_t milliseconds, int32_t amplitude) override;
    // Always false.
    bool VibrateMilliseconds(int64_t milliseconds) override;
    // Does nothing.
    void DefaultVibration() override {}
};

} // namespace Quellhorn::Core::Vibration
