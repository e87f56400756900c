/*
 * Limits how often one named sound plays, then hands its clip to the registered audio service.
 */
#include "core/audio/SoundContainer.h"

#include "core/audio/IAudioManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/Time.h"

namespace Quellhorn::Core::Audio {

void SoundContainer::Init() {
    // With -1 even the longest interval, 1 second, ends at 0 on the clock, so it does not hold
    // back the first play.
    lastTimePlayed = -1;
    audioClip.LoadClip();
}

Engine::AudioSource* SoundContainer::Play(bool music, float volume, float pitch) {
    float now = Engine::Time::realtimeSinceStartup();
    if (cooldown != 0 && !(now > lastTimePlayed + cooldown))
        return nullptr;
    // Stamped before the service is asked, so a play that yields no source still starts the
    // interval.
    lastTimePlayed = now;
    IAudioManager* audio = ServiceLocator::AudioManager();
    if (!audio)
        return nullptr;
    return music ? audio->PlayMusic(audioClip) : audio->PlaySound(audioClip, volume, pitch);
}

} // namespace Quellhorn::Core::Audio
