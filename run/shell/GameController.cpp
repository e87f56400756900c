#include "run/shell/GameController.h"

#include "engine/Log.h"
#include "engine/StartupHooks.h"

namespace Quellhorn::Core {

namespace {

Engine::Ref<Save::ISaveManager> saveManagerSlot;
Engine::Ref<Audio::IAudioManager> audioManagerSlot;
Engine::Ref<Vibration::IVibrationManager> vibrationManagerSlot;
Engine::Ref<Input::IInputManager> inputManagerSlot;

Engine::StartupHook clearSlots{Engine::StartupPhase::ProcessStart, [] {
                                   saveManagerSlot.Reset();
                                   audioManagerSlot.Reset();
                                   vibrationManagerSlot.Reset();
                                   inputManagerSlot.Reset();
                               }};

// Puts `service` in `slot`. A slot can only watch scene objects, so anything else is refused
// rather than kept as a pointer that could dangle.
template <class T> void Install(Engine::Ref<T>& slot, T* service, const char* what) {
    if (service && !dynamic_cast<const Engine::Object*>(service)) {
        Engine::Log::Error("The {} to register is not a scene component; the slot stays as it was", what);
        return;
    }
    slot = service;
}

} // namespace

void GameController::RegisterSaveManager(Save::ISaveManager* saveManager) {
    SetSaveManager(saveManager);
}

void GameController::RegisterAudioManager(Audio::IAudioManager* audioManager) {
    SetAudioManager(audioManager);
}

void GameController::RegisterVibrationManager(Vibration::IVibrationManager* vibrationManager) {
    SetVibrationManager(vibrationManager);
}

void GameController::RegisterInputManager(Input::IInputManager* inputManager) {
    SetInputManager(inputManager);
}

Save::ISaveManager* GameController::SaveManager() {
    return saveManagerSlot.Get();
}

void GameController::SetSaveManager(Save::ISaveManager* saveManager) {
    Install(saveManagerSlot, saveManager, "save service");
}

Audio::IAudioManager* GameController::AudioManager() {
    return audioManagerSlot.Get();
}

void GameController::SetAudioManager(Audio::IAudioManager* audioManager) {
    Install(audioManagerSlot, audioManager, "audio service");
}

Vibration::IVibrationManager* GameController::VibrationManager() {
    return vibrationManagerSlot.Get();
}

void GameController::SetVibrationManager(Vibration::IVibrationManager* vibrationManager) {
    Install(vibrationManagerSlot, vibrationManager, "vibration service");
}

Input::IInputManager* GameController::InputManager() {
    return inputManagerSlot.Get();
}

void GameController::SetInputManager(Input::IInputManager* inputManager) {
    Install(inputManagerSlot, inputManager, "input service");
}

} // namespace Quellhorn::Core
