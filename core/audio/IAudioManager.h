#pragma once

namespace Quellhorn::Core::Audio {

// The audio service as the rest of the game sees it: one-shot sounds and looping music by the
// NameHash of a sound's name, and the saved sound and music volumes. Reached through
// GameController::AudioManager().
class IAudioManager {
public:
    virtual ~IAudioManager() = default;
};

} // namespace Quellhorn::Core::Audio
