/*
 * Keeps one file-wide reference for each of the four core services and hands out what it points
 * to. The Register functions forward to the Set functions, which all go through Install, so the
 * check on what a slot may hold lives in one place. The getters read the slot anew on each call
 * and can return null. Nothing here takes a lock.
 */
#include "core/services/ServiceLocator.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/StartupHooks.h"

namespace Quellhorn::Core {

namespace {

Engine::Ref<Save::ISaveManager> saveManagerSlot;
Engine::Ref<Audio::IAudioManager> audioManagerSlot;
Engine::Ref<Vibration::IVibrationManager> vibrationManagerSlot;
Engine::Ref<Input::IInputManager> inputManagerSlot;

// Empties the slots at process start, so that no service registered before it is still found
// afterwards. A new slot needs its own reset here.
Engine::StartupHook clearSlots{Engine::StartupPhase::ProcessStart, [] {
                                   saveManagerSlot.Reset();
                                   audioManagerSlot.Reset();
                                   vibrationManagerSlot.Reset();
                                   inputManagerSlot.Reset();
                               }};

// Puts `service` in `slot`. A slot can only watch scene objects, so anything else is refused
// rather than kept as a pointer that could dangle.
template <class T> void Install(Engine::Ref<T>& slot, T* service, const char* what) {
    // The service interface need not derive from Engine::Object, so this casts across to it at run
    // time, which works when the concrete class inherits from both. Null skips the check and goes
    // on to empty the slot, whereas a refused service leaves the earlier one in place.
    if (service && !dynamic_cast<const Engine::Object*>(service)) {
        Engine::Log::Error("The {} to register is not a scene component; the slot stays as it was", what);
        return;
    }
    slot = service;
}

} // namespace

void ServiceLocator::RegisterSaveManager(Save::ISaveManager* saveManager) {
    SetSaveManager(saveManager);
}

void ServiceLocator::RegisterAudioManager(Audio::IAudioManager* audioManager) {
    SetAudioManager(audioManager);
}

void ServiceLocator::RegisterVibrationManager(Vibration::IVibrationManager* vibrationManager) {
    SetVibrationManager(vibrationManager);
}

void ServiceLocator::RegisterInputManager(Input::IInputManager* inputManager) {
    SetInputManager(inputManager);
}

// Callers should test the result and not keep the pointer, since the service can be destroyed
// between two calls.
Save::ISaveManager* ServiceLocator::SaveManager() {
    return saveManagerSlot.Get();
}

void ServiceLocator::SetSaveManager(Save::ISaveManager* saveManager) {
    Install(saveManagerSlot, saveManager, "save service");
}

Audio::IAudioManager* ServiceLocator::AudioManager() {
    return audioManagerSlot.Get();
}

void ServiceLocator::SetAudioManager(Audio::IAudioManager* audioManager) {
    Install(audioManagerSlot, audioManager, "audio service");
}

Vibration::IVibrationManager* ServiceLocator::VibrationManager() {
    return vibrationManagerSlot.Get();
}

void ServiceLocator::SetVibrationManager(Vibration::IVibrationManager* vibrationManager) {
    Install(vibrationManagerSlot, vibrationManager, "vibration service");
}

Input::IInputManager* ServiceLocator::InputManager() {
    return inputManagerSlot.Get();
}

void ServiceLocator::SetInputManager(Input::IInputManager* inputManager) {
    Install(inputManagerSlot, inputManager, "input service");
}

} // namespace Quellhorn::Core
