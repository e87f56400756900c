#pragma once

#include "core/audio/AudioClipData.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Engine {
class AudioSource;
}

namespace Quellhorn::Core::Audio {

// One named sound of the sound database: its clip with the ranges it is played at, and the
// minimum interval between two plays, which keeps a sound that many things trigger at once
// (a hit on a hundred enemies) from piling up. The interval is measured on the real clock, so
// it holds while the game is paused too. Entries live inside their database for as long as it.
struct SoundContainer {
    // The name callers play the sound by, through its NameHash.
    std::string name;
    // The minimum interval between sounds, seconds of real time (0 to 1); 0 plays every call.
    float cooldown = 0;
    // The clip and its volume and pitch ranges.
    AudioClipData audioClip;
    // Real seconds since start of the last play; -1 once `Init` ran and nothing played yet.
    float lastTimePlayed = -1;

    // The sound's name.
    const std::string& Name() const { return name; }
    // Forgets the last play and reads the clip; the audio service calls it once per entry.
    void Init();
    // Plays the entry through the registered audio service, as music (looping) or once with the
    // given volume and pitch factors; null inside the interval or when nothing could play.
    Engine::AudioSource* Play(bool music, float volume, float pitch);

    // Lists the design-time fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("name", name);
        visitor.Field("cooldown", cooldown, Engine::Limit::Seconds);
        visitor.Field("audioClip", audioClip);
    }
};

} // namespace Quellhorn::Core::Audio
