/*
 * Routes vibration requests to the phone or the gamepad through one process-wide service. OnCreate
 * settles which component is that service; OnStart then fills in each device left null and builds
 * the handler, without which Vibrate returns at once. The switch is read and written through
 * Record(), which fetches the save record on first use, so both work before OnStart.
 */
#include "core/vibration/VibrationManager.h"

#include "core/input/InputGamepadRumble.h"
#include "core/services/ServiceLocator.h"
#include "core/vibration/AndroidVibrationHandler.h"
#include "core/vibration/DesktopVibratorBridge.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"

namespace Quellhorn::Core::Vibration {

namespace {

Engine::Ref<VibrationManager> instance;

// A reference left over here would make the next component destroy its own object in OnCreate.
Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

} // namespace

VibrationManager* VibrationManager::Instance() {
    return instance.Get();
}

void VibrationManager::OnCreate() {
    if (instance) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::KeepAcrossSceneLoads(gameObject());
    ServiceLocator::RegisterVibrationManager(this);
}

void VibrationManager::OnStart() {
    // A component that lost the place in OnCreate leaves without a handler, so its Vibrate does
    // nothing.
    if (instance.Get() != this)
        return;
    Record();
    if (!androidBridge)
        androidBridge = std::make_shared<DesktopVibratorBridge>();
    if (!gamepadRumble)
        gamepadRumble = std::make_shared<Input::InputGamepadRumble>();
    vibrationHandler = std::make_unique<AndroidVibrationHandler>(*this, androidBridge);
}

VibrationSave& VibrationManager::Record() const {
    if (!save) {
        if (Save::ISaveManager* saves = ServiceLocator::SaveManager())
            save = saves->GetSave<VibrationSave>(VibrationSave::SAVE_NAME);
        if (!save) {
            Engine::Log::Error("The record \"{}\" is not available; the vibration switch is not saved",
                               VibrationSave::SAVE_NAME);
            // The fallback has vibration on and is kept in `save`, so the error is logged once and
            // later calls don't ask the save manager again.
            save = std::make_shared<VibrationSave>();
        }
    }
    return *save;
}

void VibrationManager::Vibrate(float duration, float intensity) {
    // Also refuses a NaN duration.
    if (!(duration > 0) || !IsVibrationEnabled() || !vibrationHandler)
        return;
    // Without a phone vibrator (a desktop), a connected gamepad rumbles whatever the active input.
    if (gamepadRumble && (gamepadRumble->IsGamepadActiveInput() ||
                          (!vibrationHandler->HasPhoneVibrator() && gamepadRumble->IsConnected())))
        vibrationHandler->VibrateGamepad(duration, intensity);
    else
        vibrationHandler->Vibrate(duration, intensity);
}

bool VibrationManager::IsVibrationEnabled() const {
    return Record().isVibrationEnabled;
}

void VibrationManager::SetIsVibrationEnabled(bool enabled) {
    Record().isVibrationEnabled = enabled;
}

void VibrationManager::TestVibration() {
    // Null until OnStart unless the platform set it, and then the test does nothing.
    if (androidBridge)
        androidBridge->DefaultVibration();
}

Engine::Routine VibrationManager::AfterRealSeconds(float seconds, std::function<void()> action) {
    // Both parameters are by value, so the coroutine's frame keeps them alive through the wait.
    co_await Engine::WaitRealSeconds(seconds);
    action();
}

} // namespace Quellhorn::Core::Vibration
