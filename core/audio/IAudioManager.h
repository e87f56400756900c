#pragma once

#include <cstdint>
#include <memory>

namespace Quellhorn::Engine {
class AudioClip;
class AudioSource;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Audio {

struct AudioClipData;
struct AudioDatabase;

// The audio service as the rest of the game sees it: one-shot sounds and looping music by the
// NameHash of a sound's name, and the saved sound and music volumes. Reached through
// GameController::AudioManager(). Every play returns the source it used, valid for the calling
// frame (keep a Ref to hold it longer), or null when nothing played.
class IAudioManager {
public:
    virtual ~IAudioManager() = default;

    // The sound database the service plays from.
    virtual const Audio::AudioDatabase& AudioDatabase() const = 0;
    // The factor over every one-shot sound, as saved.
    virtual float SoundVolume() const = 0;
    // Saves the factor and applies it at once to every one-shot sound playing.
    virtual void SetSoundVolume(float value) = 0;
    // The factor over every looping sound, as saved.
    virtual float MusicVolume() const = 0;
    // Saves the factor and applies it at once to every looping source, stopped ones included.
    virtual void SetMusicVolume(float value) = 0;
    // Plays a raw clip once at `volume` times the sound setting and `pitch`.
    virtual Engine::AudioSource* PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, float volume,
                                           float pitch) = 0;
    // Plays the database sound whose name hashes to `hash` once; `volume` and `pitch` are factors
    // over the entry's own draws.
    virtual Engine::AudioSource* PlaySound(int32_t hash, float volume = 1, float pitch = 1) = 0;
    // Plays a clip entry once: its drawn volume times `volume` and the sound setting, its drawn
    // pitch times `pitch`.
    virtual Engine::AudioSource* PlaySound(const AudioClipData& clipData, float volume, float pitch) = 0;
    // Plays a clip entry looping, at its drawn volume times the music setting.
    virtual Engine::AudioSource* PlayMusic(const AudioClipData& clipData) = 0;
    // Plays the database sound whose name hashes to `hash` looping.
    virtual Engine::AudioSource* PlayMusic(int32_t hash) = 0;
};

} // namespace Quellhorn::Core::Audio
