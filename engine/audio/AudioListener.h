#pragma once

#include "engine/Component.h"

namespace Quellhorn::Engine {

// The ears of the scene. The game is flat, so the listener does not place sounds; it carries the
// master volume over everything the mixer plays. There is meant to be one: enabling a second
// logs a warning, and every listener shares the one master volume.
class AudioListener : public Component {
public:
    // The master volume, 0 to 1 (clamped); 1 at start.
    static float volume() { return masterVolume; }
    static void SetVolume(float value);
    // Listeners active and enabled now.
    static int activeCount() { return active; }

    // Counts the listener in (warning about a second one) and hands the mixer the master volume.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct AudioListenerReset;
    static inline float masterVolume = 1;
    static inline int active = 0;
};

} // namespace Quellhorn::Engine
