/*
 * Carries the sound, music and vibration settings between the toggles and the services found
 * through ServiceLocator, skipping a service or toggle that is null.
 */
#include "core/ui/ServiceSwitches.h"

#include "core/services/ServiceLocator.h"
#include "core/ui/ToggleBehavior.h"

namespace Quellhorn::Core::UI {

// SetToggle raises onChanged, so a listener that leads to ApplySoundSwitch must not be attached
// yet: a volume of 0.5 would show as on and be written back as 1.
void ShowServiceSwitches(ToggleBehavior* sound, ToggleBehavior* music, ToggleBehavior* vibration) {
    // A sound volume of 0.5 shows as "on" and stays 0.5 until the player flips the switch.
    if (Audio::IAudioManager* audio = ServiceLocator::AudioManager()) {
        if (sound)
            sound->SetToggle(audio->SoundVolume() != 0);
        if (music)
            music->SetToggle(audio->MusicVolume() != 0);
    }
    if (Vibration::IVibrationManager* service = ServiceLocator::VibrationManager(); service && vibration)
        vibration->SetToggle(service->IsVibrationEnabled());
}

// Switching off does not remember the volume: 0.5 becomes 0, and switching on again gives 1.
void ApplySoundSwitch(bool on) {
    if (Audio::IAudioManager* audio = ServiceLocator::AudioManager())
        audio->SetSoundVolume(on ? 1.0f : 0.0f);
}

void ApplyMusicSwitch(bool on) {
    if (Audio::IAudioManager* audio = ServiceLocator::AudioManager())
        audio->SetMusicVolume(on ? 1.0f : 0.0f);
}

void ApplyVibrationSwitch(bool on) {
    if (Vibration::IVibrationManager* service = ServiceLocator::VibrationManager())
        service->SetIsVibrationEnabled(on);
}

} // namespace Quellhorn::Core::UI
