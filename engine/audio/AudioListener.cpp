/*
 * Keeps one master volume and one count of enabled listeners, both static, and pushes the volume
 * to the mixer when it is set or a listener is enabled. A startup hook puts both back to their
 * first values.
 */
#include "engine/audio/AudioListener.h"

#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace Quellhorn::Engine {

// Every engine starts at full volume with no listener.
struct AudioListenerReset {
    static void Run() {
        AudioListener::masterVolume = 1;
        AudioListener::active = 0;
    }
};
namespace {
StartupHook resetListener{StartupPhase::ProcessStart, &AudioListenerReset::Run};
} // namespace

void AudioListener::SetVolume(float value) {
    // A value that is not a number fails the comparison and becomes 0, as negatives do; 1.5
    // becomes 1.
    masterVolume = value > 0 ? std::min(value, 1.0f) : 0.0f;
    // Without an engine the value is only stored; OnEnable hands it over later.
    if (Engine::Exists())
        AudioMixer::Current().SetMasterVolume(masterVolume);
}

void AudioListener::OnEnable() {
    if (++active > 1)
        Log::Warning("There are {} audio listeners active; the game is meant to have one", active);
    AudioMixer::Current().SetMasterVolume(masterVolume);
}

void AudioListener::OnDisable() {
    active = std::max(0, active - 1);
}

} // namespace Quellhorn::Engine
