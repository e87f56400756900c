#pragma once

#include "engine/Json.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace Quellhorn::Core::Audio {

// One clip as the sound database plays it: the rendered sound, and the ranges its volume and
// pitch are drawn from on every play so that repeated sounds do not all sound alike. The clip is
// named in the record by its file in the build's sound folder and read from there once.
struct AudioClipData {
    // The clip's file name in the sound folder, without ".wav"; empty when `clip` is set by code.
    std::string audioClip;
    // The volume range: x the lowest, y the highest (both 0 to 1).
    Engine::Vector2 volume{1, 1};
    // The pitch range: x the lowest, y the highest (1 plays as recorded).
    Engine::Vector2 pitch{1, 1};
    // The decoded clip; null until loaded (or when the file could not be read).
    std::shared_ptr<Engine::AudioClip> clip;

    // A new uniform draw from the volume range, both ends included.
    float Volume() const;
    // A new uniform draw from the pitch range, both ends included.
    float Pitch() const;
    // Reads the clip named by `audioClip` unless one is already there; false (logged) when there
    // is none to play.
    bool LoadClip();

    // Lists the design-time fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("audioClip", audioClip);
        visitor.Field("volume", volume);
        visitor.Field("pitch", pitch);
    }
};

} // namespace Quellhorn::Core::Audio
