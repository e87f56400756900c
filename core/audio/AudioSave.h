#pragma once

#include "core/save/ISave.h"
#include "engine/Json.h"

namespace Quellhorn::Core::Audio {

// The save record "Audio": the player's two volume settings, each a factor over every sound of
// its kind (1 full, 0 silent), stored as given.
class AudioSave : public Save::ISave {
public:
    // The save record name.
    static constexpr const char* SAVE_NAME = "Audio";

    // The factor over every one-shot sound.
    float soundVolume = 1;
    // The factor over every looping sound (the music).
    float musicVolume = 1;

    // The sound-effects factor.
    float SoundVolume() const { return soundVolume; }
    void SetSoundVolume(float value) { soundVolume = value; }
    // The music factor.
    float MusicVolume() const { return musicVolume; }
    void SetMusicVolume(float value) { musicVolume = value; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) override {
        visitor.Field("soundVolume", soundVolume);
        visitor.Field("musicVolume", musicVolume);
    }
};

} // namespace Quellhorn::Core::Audio
