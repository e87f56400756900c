#pragma once

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Quellhorn::Engine {

class AudioSource;

// The engine's mixer: a fixed table of voices, each a clip with its position, volume, pitch and
// loop flag, summed into 32-bit float stereo at `AudioClip::mixRate`. With a sound device
// attached, the device's thread pulls `Render` and that moves the voices along; without one
// (headless, or when no device could be opened) the voices move with the unscaled clock in the
// input step, so a one-shot ends at the moment it would have with a device. Sources learn that
// their voice ended in that same step, once per frame.
class AudioMixer : public EngineSystem {
public:
    // The most sounds that play at once; a play beyond it is refused with a warning.
    static constexpr int maxVoices = 64;

    // What keeps a sound device open; destroying it closes the device before the mixer goes.
    class Output {
    public:
        virtual ~Output() = default;
    };

    // Made on first use with every voice free; destruction closes the device first.
    AudioMixer();
    ~AudioMixer() override;

    // The running engine's mixer.
    static AudioMixer& Current() { return Engine::Current().System<AudioMixer>(); }

    // Hands the mixer to an open device: from here on the device's pulls move the voices.
    void AttachOutput(std::unique_ptr<Output> output);
    // True once a device pulls the mix.
    bool hasOutput() const { return device != nullptr; }

    // Mixes the next `frames` frames into `interleaved` (left, right, ...), replacing what was
    // there, and moves the voices on. Called from the device's thread, or by tests.
    void Render(float* interleaved, int frames);
    // The master gain the listener sets, 0 to 1.
    void SetMasterVolume(float volume);
    // Voices in use.
    int activeVoices() const;

    // Frame step 4: without a device, moves the voices by the frame's real time; tells sources
    // whose one-shot ended.
    void OnInput() override;

private:
    friend class AudioSource;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        AudioSource* source = nullptr;
        double position = 0;
        float volume = 1, pitch = 1;
        bool loop = false, active = false, paused = false, finished = false;
    };

    // Starts a voice for `source`; -1 when every voice is taken.
    int Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
              bool loop);
    void Release(int voice, const AudioSource& source);
    void Configure(int voice, const AudioSource& source, float volume, float pitch, bool loop);
    void SetPaused(int voice, const AudioSource& source, bool paused);
    // Seconds into the clip.
    double PositionSeconds(int voice, const AudioSource& source) const;
    bool Owns(int voice, const AudioSource& source) const;
    // Moves a voice on by `frames` mixer frames; false once a one-shot has ended.
    static bool Advance(Voice& voice, double frames);

    mutable std::mutex mutex;
    std::array<Voice, maxVoices> voices{};
    std::unique_ptr<Output> device;
    float master = 1;
    double lastClock = 0;
    bool warnedFull = false;
};

} // namespace Quellhorn::Engine
