/*
 * Plays sounds and music on pooled sources and keeps the list of those in use. A play by hash
 * finds its entry in a table built in OnCreate, and the entry, once its interval allows, calls
 * back through the registered service into the clip overloads, which all end in Start. Start lists
 * each source with a base volume, from which the volume setters work out the new level. OnUpdate
 * takes finished sources off that list and gives them back to the pool.
 */
#include "core/audio/AudioManager.h"

#include "core/services/ServiceLocator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/audio/AudioListener.h"

namespace Quellhorn::Core::Audio {

namespace {

Engine::Ref<AudioManager> instance;

// Empties the reference at process start, so the first manager to wake finds no earlier one.
Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

// One pooled sound source: an object with nothing but the source.
void BuildAudioSource(Engine::GameObject& root) {
    root.AddComponent<Engine::AudioSource>();
}

// The template exists before any scene builds the service that names it.
Engine::StartupHook registerAudioSource{
    Engine::StartupPhase::ProcessStart,
    [] { Engine::Template::Register(AudioManager::AUDIO_SOURCE_TEMPLATE, &BuildAudioSource); }};

} // namespace

AudioManager* AudioManager::Instance() {
    return instance.Get();
}

void AudioManager::OnCreate() {
    // A second manager leaves here before it has a pool, a sound table or a registration, so the
    // live service stays the registered one.
    if (instance) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::KeepAcrossSceneLoads(gameObject());

    if (audioSource.empty())
        audioSource = Engine::Template::Named(AUDIO_SOURCE_TEMPLATE);
    audioSourcePool = std::make_unique<Pool::PoolComponent<Engine::AudioSource>>("audio source", audioSource,
                                                                                 2, nullptr, true);
    gameObject().AddComponent<Engine::AudioListener>();

    // The table holds pointers into `database.sounds`, so that vector must not grow, shrink or be
    // replaced afterwards. Keys are name hashes: the first entry of a hash wins, and a later one
    // is skipped before Init, so its clip is not read here.
    for (SoundContainer& entry : database.sounds) {
        int32_t key = Save::NameHash(entry.name);
        if (sounds.contains(key)) {
            Engine::Log::Error(
                "Audio clip with the name {} has already been added. You should rename one of the "
                "entries with this name.",
                entry.name);
            continue;
        }
        entry.Init();
        sounds.emplace(key, &entry);
    }
    // Registered last, so whoever gets the service from the locator finds its pool and table
    // ready.
    ServiceLocator::RegisterAudioManager(this);
}

void AudioManager::OnStart() {
    if (instance.Get() == this)
        Record();
}

AudioSave& AudioManager::Record() const {
    if (!save) {
        if (Save::ISaveManager* saves = ServiceLocator::SaveManager())
            save = saves->GetSave<AudioSave>(AudioSave::SAVE_NAME);
        if (!save) {
            Engine::Log::Error("The record \"{}\" is not available; the volume settings are not saved",
                               AudioSave::SAVE_NAME);
            save = std::make_shared<AudioSave>();
        }
    }
    return *save;
}

void AudioManager::OnUpdate() {
    // The index moves on only past a source that stays. Erasing shifts the rest down: with A, B, C
    // and B finished, C lands at index 1 and is looked at next. A destroyed source is dropped from
    // the list without going to the pool.
    for (size_t i = 0; i < aliveSources.size();) {
        Engine::AudioSource* source = aliveSources[i].source.Get();
        if (source && (source->isPlaying() || source->loop())) {
            ++i;
            continue;
        }
        if (source)
            audioSourcePool->DisableEntity(*source);
        aliveSources.erase(aliveSources.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

float AudioManager::SoundVolume() const {
    return Record().soundVolume;
}

void AudioManager::SetSoundVolume(float value) {
    Record().soundVolume = value;
    // Works from the listed base, not the current level, so repeated changes do not add up: base
    // 0.8 gives 0.4 at setting 0.5 and 0.8 again at setting 1.
    for (const AudioData& alive : aliveSources)
        if (Engine::AudioSource* source = alive.source.Get(); source && !source->loop())
            source->SetVolume(alive.volume * value);
}

float AudioManager::MusicVolume() const {
    return Record().musicVolume;
}

void AudioManager::SetMusicVolume(float value) {
    Record().musicVolume = value;
    for (const AudioData& alive : aliveSources)
        if (Engine::AudioSource* source = alive.source.Get(); source && source->loop())
            source->SetVolume(alive.volume * value);
}

Engine::AudioSource* AudioManager::Start(const std::shared_ptr<Engine::AudioClip>& clip, bool loop,
                                         float pitch, float volume, float baseVolume) {
    // The pool is null until OnCreate has built it, so an earlier play gives null.
    if (!clip || !audioSourcePool)
        return nullptr;
    Engine::AudioSource* source = audioSourcePool->GetEntity();
    if (!source)
        return nullptr;
    source->SetClip(clip);
    source->SetLoop(loop);
    source->SetPitch(pitch);
    source->SetVolume(volume);
    aliveSources.push_back({source, baseVolume});
    source->Play();
    return source;
}

Engine::AudioSource* AudioManager::PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, float volume,
                                             float pitch) {
    return Start(clip, false, pitch, SoundVolume() * volume, volume);
}

Engine::AudioSource* AudioManager::PlaySound(const AudioClipData& clipData, float volume, float pitch) {
    float drawn = clipData.Volume();
    return Start(clipData.Clip(), false, clipData.Pitch() * pitch, drawn * SoundVolume() * volume, drawn);
}

Engine::AudioSource* AudioManager::PlayMusic(const AudioClipData& clipData) {
    // Volume() draws anew on each call, so one draw is kept for both uses: 0.8 at music setting
    // 0.5 starts at 0.4 and is listed as 0.8.
    float drawn = clipData.Volume();
    return Start(clipData.Clip(), true, clipData.Pitch(), drawn * MusicVolume(), drawn);
}

SoundContainer* AudioManager::Find(int32_t hash) {
    auto found = sounds.find(hash);
    if (found != sounds.end())
        return found->second;
    Engine::Log::Warning("There are no sound with hash {} in the AudioDatabase", hash);
    return nullptr;
}

Engine::AudioSource* AudioManager::PlaySound(int32_t hash, float volume, float pitch) {
    SoundContainer* entry = Find(hash);
    return entry ? entry->Play(false, volume, pitch) : nullptr;
}

Engine::AudioSource* AudioManager::PlayMusic(int32_t hash) {
    SoundContainer* entry = Find(hash);
    // The interval of the entry holds for music too; the two factors are not used on the music
    // path.
    return entry ? entry->Play(true, 1, 1) : nullptr;
}

} // namespace Quellhorn::Core::Audio
