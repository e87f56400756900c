#pragma once

#include "core/audio/IAudioManager.h"
#include "core/input/IInputManager.h"
#include "core/save/ISaveManager.h"
#include "core/vibration/IVibrationManager.h"

namespace Quellhorn::Core {

// The slots of the four core services: each service installs itself here when it wakes, and the
// rest of the game reaches it through these statics rather than by searching the scenes. A slot
// holds a reference that reads as empty once its service is destroyed; every slot is cleared at
// each engine start. The application shell extends this locator with the scene changes, so the
// game reaches the services through either name.
class ServiceLocator {
public:
    // Installs the save service; the last registration wins.
    static void RegisterSaveManager(Save::ISaveManager* saveManager);
    // Installs the audio service; the last registration wins.
    static void RegisterAudioManager(Audio::IAudioManager* audioManager);
    // Installs the vibration service; the last registration wins.
    static void RegisterVibrationManager(Vibration::IVibrationManager* vibrationManager);
    // Installs the input service; the last registration wins.
    static void RegisterInputManager(Input::IInputManager* inputManager);

    // The save service, or null while none is registered and alive.
    static Save::ISaveManager* SaveManager();
    // Puts a service in the slot, or empties it with null.
    static void SetSaveManager(Save::ISaveManager* saveManager);
    // The audio service, or null while none is registered and alive.
    static Audio::IAudioManager* AudioManager();
    // Puts a service in the slot, or empties it with null.
    static void SetAudioManager(Audio::IAudioManager* audioManager);
    // The vibration service, or null while none is registered and alive.
    static Vibration::IVibrationManager* VibrationManager();
    // Puts a service in the slot, or empties it with null.
    static void SetVibrationManager(Vibration::IVibrationManager* vibrationManager);
    // The input service, or null while none is registered and alive.
    static Input::IInputManager* InputManager();
    // Puts a service in the slot, or empties it with null.
    static void SetInputManager(Input::IInputManager* inputManager);
};

} // namespace Quellhorn::Core
