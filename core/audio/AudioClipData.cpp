#include "core/audio/AudioClipData.h"

#include "engine/Log.h"
#include "engine/Random.h"

#include <map>

namespace Quellhorn::Core::Audio {

namespace {

// Clips are shared by every entry that names them, and read from disk once per process; a file
// that could not be read is not tried (and logged) again.
std::shared_ptr<Engine::AudioClip> ReadClip(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Engine::AudioClip>> loaded;
    auto found = loaded.find(name);
    if (found != loaded.end())
        return found->second;
    std::shared_ptr<Engine::AudioClip> clip =
        Engine::AudioClip::FromWavFile(std::string(QH_SOUND_DIR) + "/" + name + ".wav");
    loaded.emplace(name, clip);
    return clip;
}

} // namespace

float AudioClipData::Volume() const {
    return Engine::Random::Range(volume.x, volume.y);
}

float AudioClipData::Pitch() const {
    return Engine::Random::Range(pitch.x, pitch.y);
}

std::shared_ptr<Engine::AudioClip> AudioClipData::Clip() const {
    if (clip)
        return clip;
    if (audioClip.empty()) {
        Engine::Log::Warning("A sound entry names no clip; it plays nothing");
        return nullptr;
    }
    return ReadClip(audioClip);
}

bool AudioClipData::LoadClip() {
    clip = Clip();
    return clip != nullptr;
}

} // namespace Quellhorn::Core::Audio
