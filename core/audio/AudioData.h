#pragma once

#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace Quellhorn::Core::Audio {

// A source the audio service has handed out and still watches, with the volume it was asked to
// play at before the player's setting, so that a new setting can be applied to it later.
struct AudioData {
    // The pooled source; empty once destroyed.
    Engine::Ref<Engine::AudioSource> source;
    // The base volume, 0 to 1, before the sound or music setting.
    float volume = 1;
};

} // namespace Quellhorn::Core::Audio
