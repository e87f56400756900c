#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

#include <memory>

namespace Quellhorn::Engine {

// A component that plays one clip at a time through the mixer: volume (0 to 1), pitch (the
// playback rate, 1 as recorded, 2 twice as fast and an octave up; the mixer plays 0 to 3) and a
// loop flag, each applied at once to a playing sound. A one-shot stops being `isPlaying` in the
// first input step after its clip's end. Disabling or destroying the source stops it.
class AudioSource : public Component {
public:
    // Stops the sound, freeing its voice.
    ~AudioSource() override;

    // The clip played, or null.
    const std::shared_ptr<AudioClip>& clip() const { return audioClip; }
    // Replaces the clip; a playing sound stops.
    void SetClip(std::shared_ptr<AudioClip> clip);
    // The source's gain, 0 to 1; 1 at start.
    float volume() const { return sourceVolume; }
    // Clamped to 0 to 1; a value that is not a number reads as 0.
    void SetVolume(float volume);
    // The playback rate; 1 at start.
    float pitch() const { return sourcePitch; }
    // Kept as given; the mixer plays rates of 0 to 3, and a pitch of 0 or less holds the sound still.
    void SetPitch(float pitch);
    // A looping sound starts over at its end and plays until stopped.
    bool loop() const { return looping; }
    void SetLoop(bool loop);

    // Plays the clip from its start (again, when it already plays). Without a clip, or on a
    // source that is not active and enabled, it logs a warning and plays nothing.
    void Play();
    // Ends the sound at once; a stopped source plays again from the start.
    void Stop();
    // Holds the sound where it is; `UnPause` goes on from there.
    void Pause();
    void UnPause();
    // True from `Play` until `Stop` or, for a one-shot, the end of its clip; false while paused.
    bool isPlaying() const { return playing && !paused; }
    // Seconds into the clip of the playing sound, 0 when none plays.
    float time() const;

    // Going inactive, disabled or destroyed stops the sound.
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    friend class AudioMixer;
    // Called by the mixer in the input step when a one-shot reached its end.
    void VoiceEnded() {
        playing = paused = false;
        voice = -1;
    }
    void Reconfigure();

    std::shared_ptr<AudioClip> audioClip;
    float sourceVolume = 1, sourcePitch = 1;
    bool looping = false;
    bool playing = false, paused = false;
    int voice = -1;
};

} // namespace Quellhorn::Engine
