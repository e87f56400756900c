/*
 * Draws a play's volume and pitch at random and reads wav files through a table kept for the whole
 * process, so entries naming the same file share one decoded clip. A clip already set, by code or
 * by an earlier LoadClip, is kept and the disk is not touched.
 */
#include "core/audio/AudioClipData.h"

#include "engine/Log.h"
#include "engine/Random.h"

#include <map>

namespace Quellhorn::Core::Audio {

namespace {

// Clips are shared by every entry that names them, and read from disk once per process.
std::shared_ptr<Engine::AudioClip> ReadClip(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Engine::AudioClip>> loaded;
    auto found = loaded.find(name);
    if (found != loaded.end())
        return found->second;
    std::shared_ptr<Engine::AudioClip> clip =
        Engine::AudioClip::FromWavFile(std::string(QH_SOUND_DIR) + "/" + name + ".wav");
    // A failed read is not remembered, so the next entry that names this file tries the disk
    // again.
    if (clip)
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

bool AudioClipData::LoadClip() {
    if (clip)
        return true;
    if (audioClip.empty()) {
        Engine::Log::Warning("A sound entry names no clip; it plays nothing");
        return false;
    }
    clip = ReadClip(audioClip);
    return clip != nullptr;
}

} // namespace Quellhorn::Core::Audio
