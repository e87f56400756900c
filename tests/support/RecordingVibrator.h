#pragma once

#include "core/vibration/IAndroidVibratorBridge.h"
#include "core/vibration/IGamepadRumble.h"
#include "engine/Time.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Testing {

// A stand-in for the Android framework that records every vibration handed to it. It reports a
// vibrator service at `sdkVersion` unless told to fail one of the two start-up calls.
class RecordingVibratorBridge : public Core::Vibration::IAndroidVibratorBridge {
public:
    struct Call {
        // "oneShot", "milliseconds" or "default".
        std::string kind;
        int64_t milliseconds = 0;
        // 0 for the calls without one.
        int32_t amplitude = 0;
        bool operator==(const Call&) const = default;
    };

    int32_t sdkVersion = 26;
    // The message of a failing service look-up; empty for a working one.
    std::string serviceError;
    // The message of a failing API-level read; empty for a working one.
    std::string sdkError;
    // False to make the two vibrating calls fail.
    bool callsSucceed = true;
    std::vector<Call> calls;

    bool GetVibratorService(std::string& error) override {
        error = serviceError;
        return serviceError.empty();
    }
    bool GetSdkVersion(int32_t& level, std::string& error) override {
        level = sdkVersion;
        error = sdkError;
        return sdkError.empty();
    }
    bool VibrateOneShot(int64_t milliseconds, int32_t amplitude) override {
        calls.push_back({"oneShot", milliseconds, amplitude});
        return callsSucceed;
    }
    bool VibrateMilliseconds(int64_t milliseconds) override {
        calls.push_back({"milliseconds", milliseconds, 0});
        return callsSucceed;
    }
    void DefaultVibration() override { calls.push_back({"default", 0, 0}); }
};

// A stand-in gamepad that records every motor change with the real time it happened at.
class RecordingGamepadRumble : public Core::Vibration::IGamepadRumble {
public:
    struct Change {
        float low = 0;
        float high = 0;
        // Engine::Time::unscaledTimeAsDouble() at the change.
        double at = 0;
    };

    bool activeInput = true;
    bool connected = true;
    std::vector<Change> changes;

    bool IsGamepadActiveInput() const override { return activeInput; }
    bool IsConnected() const override { return connected; }
    void SetMotorSpeeds(float lowFrequency, float highFrequency) override {
        changes.push_back({lowFrequency, highFrequency, Engine::Time::unscaledTimeAsDouble()});
    }
};

} // namespace Quellhorn::Testing
