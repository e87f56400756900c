#pragma once

#include "core/vibration/IAndroidVibratorBridge.h"
#include "core/vibration/IGamepadRumble.h"
#include "core/vibration/IVibrationManager.h"
#include "core/vibration/SimpleVibrationHandler.h"
#include "core/vibration/VibrationSave.h"
#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>

namespace Quellhorn::Core::Vibration {

// The vibration service: sends short vibrations to the phone's vibrator, or to the gamepad's
// rumble motors while the gamepad is the active input or when there is no phone vibrator (a
// desktop) and a gamepad is connected, unless the player has switched vibration
// off (the switch lives in the save record "Vibration"). The device work is done by a handler made
// in the start step; the platform hands in the vibrator bridge and the gamepad before that. One
// instance lives for the whole process, kept across scene loads and registered with the shell;
// a second one destroys its object.
class VibrationManager : public Engine::Component, public IVibrationManager {
public:
    // The light preset: seconds and intensity.
    static constexpr float LIGHT_DURATION = 0.08f;
    static constexpr float LIGHT_INTENSITY = 0.4f;
    // The medium preset: seconds and intensity.
    static constexpr float MEDIUM_DURATION = 0.1f;
    static constexpr float MEDIUM_INTENSITY = 0.6f;
    // The strong preset: seconds and intensity.
    static constexpr float STRONG_DURATION = 0.15f;
    static constexpr float STRONG_INTENSITY = 1.0f;

    // Platform: the bridge to the phone's vibrator, read in the start step; null uses the desktop
    // bridge, which has no vibrator.
    std::shared_ptr<IAndroidVibratorBridge> androidBridge;
    // Platform: the gamepad and the active kind of input, read in the start step; null uses the
    // engine's gamepad and the input service's active kind.
    std::shared_ptr<IGamepadRumble> gamepadRumble;

    // The live service, or null.
    static VibrationManager* Instance();

    // `duration` seconds at `intensity` on the gamepad while it is the active input or stands in
    // for a missing phone vibrator, else on the phone; nothing for a duration not above 0, with vibration
    // off, or before the start step.
    void Vibrate(float duration, float intensity) override;
    // The switch in the record "Vibration".
    bool IsVibrationEnabled() const override;
    // Changes the switch in the record; stored with the next save.
    void SetIsVibrationEnabled(bool enabled) override;
    // The light preset.
    void LightVibration() override { Vibrate(LIGHT_DURATION, LIGHT_INTENSITY); }
    // The medium preset.
    void MediumVibration() override { Vibrate(MEDIUM_DURATION, MEDIUM_INTENSITY); }
    // The strong preset.
    void StrongVibration() override { Vibrate(STRONG_DURATION, STRONG_INTENSITY); }
    // The platform's default short vibration, whatever the switch says; for a settings control.
    void TestVibration();

    // The handler doing the device work; null before the start step.
    SimpleVibrationHandler* Handler() const { return vibrationHandler.get(); }
    // A routine that calls `action` after `seconds` of real time; start it on this component.
    Engine::Routine AfterRealSeconds(float seconds, std::function<void()> action);

    // Becomes the one service (or destroys its object) and registers with the shell.
    void OnCreate() override;
    // Fetches the record and makes the handler.
    void OnStart() override;

private:
    // The record "Vibration", fetched on first use (at the latest in the start step).
    VibrationSave& Record() const;

    mutable std::shared_ptr<VibrationSave> save;
    std::unique_ptr<SimpleVibrationHandler> vibrationHandler;
};

} // namespace Quellhorn::Core::Vibration
