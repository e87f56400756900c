#pragma once

#include "core/audio/AudioData.h"
#include "core/audio/AudioDatabase.h"
#include "core/audio/AudioSave.h"
#include "core/audio/IAudioManager.h"
#include "core/pool/PoolComponent.h"
#include "core/save/NameHash.h"
#include "engine/Component.h"
#include "engine/Templates.h"
#include "engine/audio/AudioSource.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quellhorn::Core::Audio {

// The audio service: plays every sound effect and the music by the name hash of a sound database
// entry, on sources taken from a pool kept across scene loads. It watches the sources it handed
// out: a one-shot goes back to the pool in the first frame it no longer plays, a looping one
// stays with the service for good, stopped or not. The two volume settings live in the save
// record "Audio" and reach the playing sources at once. Its object also carries the one audio
// listener. One instance lives for the whole process, registered with the shell; a second one
// destroys its object.
class AudioManager : public Engine::Component, public IAudioManager {
public:
    // The sound every button click plays.
    inline static const int32_t BUTTON_CLICK_HASH = Save::NameHash("Button Click");
    // The name of the template of one pooled source that `audioSource` starts with.
    static constexpr const char* AUDIO_SOURCE_TEMPLATE = "Audio Source";

    // Design-time: the sounds; set before the object wakes.
    Audio::AudioDatabase database;
    // Design-time: the template of one sound source; empty uses AUDIO_SOURCE_TEMPLATE.
    Engine::Template audioSource;

    // The live service, or null.
    static AudioManager* Instance();

    const Audio::AudioDatabase& AudioDatabase() const override { return database; }
    float SoundVolume() const override;
    void SetSoundVolume(float value) override;
    float MusicVolume() const override;
    void SetMusicVolume(float value) override;
    Engine::AudioSource* PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, float volume,
                                   float pitch) override;
    Engine::AudioSource* PlaySound(int32_t hash, float volume = 1, float pitch = 1) override;
    Engine::AudioSource* PlaySound(const AudioClipData& clipData, float volume, float pitch) override;
    Engine::AudioSource* PlayMusic(const AudioClipData& clipData) override;
    Engine::AudioSource* PlayMusic(int32_t hash) override;

    // The sources handed out and not yet given back, in the order they were played.
    const std::vector<AudioData>& AliveSources() const { return aliveSources; }
    // The pool of sources; null before waking.
    const Pool::PoolComponent<Engine::AudioSource>* SourcePool() const { return audioSourcePool.get(); }

    // Becomes the one service (or destroys its object), builds the pool, the listener and the
    // table of sounds, and registers with the shell.
    void OnCreate() override;
    // Fetches the record "Audio".
    void OnStart() override;
    // Gives back the one-shot sources that stopped playing.
    void OnUpdate() override;

private:
    // The record "Audio", fetched on first use (at the latest in the start step).
    AudioSave& Record() const;
    // Takes a source, sets it up, lists it with its base volume and starts it; null when none.
    Engine::AudioSource* Start(const std::shared_ptr<Engine::AudioClip>& clip, bool loop, float pitch,
                               float volume, float baseVolume);
    // The entry of that hash, or null with the missing-sound warning.
    SoundContainer* Find(int32_t hash);

    std::unique_ptr<Pool::PoolComponent<Engine::AudioSource>> audioSourcePool;
    std::unordered_map<int32_t, SoundContainer*> sounds;
    std::vector<AudioData> aliveSources;
    mutable std::shared_ptr<AudioSave> save;
};

} // namespace Quellhorn::Core::Audio
