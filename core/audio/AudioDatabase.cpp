/*
 * Reads the sound list from its JSON file through the engine's record loader.
 */
#include "core/audio/AudioDatabase.h"

#include "engine/DataRecords.h"

namespace Quellhorn::Core::Audio {

AudioDatabase AudioDatabase::Load() {
    return Engine::DataRecords::Load<AudioDatabase>(DATA_PATH);
}

} // namespace Quellhorn::Core::Audio
