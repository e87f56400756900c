#pragma once

#include "core/audio/SoundContainer.h"
#include "engine/Json.h"

#include <vector>

namespace Quellhorn::Core::Audio {

// The design-time list of every sound the game plays by name, read from data/sounds.json: one
// entry per name, with its clip, its volume and pitch ranges and its interval. Music is listed
// with the other sounds and played as music by the caller's choice.
struct AudioDatabase {
    // The file of the shipped database, relative to the data folder.
    static constexpr const char* DATA_PATH = "sounds.json";

    // Every sound, in order; the first entry of a name wins.
    std::vector<SoundContainer> sounds;
    // Obsolete: a single music entry that nothing reads. This value is obsolete and will be
    // deprecated. Use sounds instead.
    SoundContainer music;

    // The shipped database; a broken file is logged and gives what could be read.
    static AudioDatabase Load();

    // The sounds, in order.
    const std::vector<SoundContainer>& Sounds() const { return sounds; }

    // Lists the design-time fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("sounds", sounds);
        visitor.Field("music", music);
    }
};

} // namespace Quellhorn::Core::Audio
