/*
 * Turns a component's calls into calls on the mixer. Play takes a voice and keeps its slot number,
 * which later calls pass on until Stop or VoiceEnded sets it back to -1. Volume, pitch and loop
 * are stored here first, so they hold for the next Play even when nothing sounds now.
 */
#include "engine/audio/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace Quellhorn::Engine {

namespace {
AudioMixer* RunningMixer() {
    // Null is a normal answer, which lets a source be stopped or destroyed when no engine runs.
    return Engine::Exists() ? Engine::Current().FindSystem<AudioMixer>() : nullptr;
}
} // namespace

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // The voice holds the old clip, so it is released before the new one is stored.
    Stop();
    audioClip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // Not-a-number reads as silence rather than poisoning the mix.
    sourceVolume = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    Reconfigure();
}

void AudioSource::SetPitch(float pitch) {
    sourcePitch = pitch;
    Reconfigure();
}

void AudioSource::SetLoop(bool loop) {
    looping = loop;
    Reconfigure();
}

void AudioSource::Reconfigure() {
    if (AudioMixer* mixer = RunningMixer(); mixer && voice >= 0)
        mixer->Configure(voice, *this, sourceVolume, sourcePitch, looping);
}

void AudioSource::Play() {
    if (!audioClip) {
        Log::Warning("Audio source on {}: Play without a clip", gameObject().name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio source on {}: cannot play while inactive or disabled", gameObject().name());
        return;
    }
    // Frees the old voice first, so a restart can reuse its slot even when the table is full; it
    // also clears a pause.
    Stop();
    voice = AudioMixer::Current().Start(*this, audioClip, sourceVolume, sourcePitch, looping);
    // A refused start returns -1, which leaves the source not playing.
    playing = voice >= 0;
}

void AudioSource::Stop() {
    if (AudioMixer* mixer = RunningMixer(); mixer && voice >= 0)
        mixer->Release(voice, *this);
    voice = -1;
    playing = paused = false;
}

void AudioSource::Pause() {
    if (!playing || paused)
        return;
    paused = true;
    if (AudioMixer* mixer = RunningMixer())
        mixer->SetPaused(voice, *this, true);
}

void AudioSource::UnPause() {
    if (!paused)
        return;
    paused = false;
    if (AudioMixer* mixer = RunningMixer())
        mixer->SetPaused(voice, *this, false);
}

float AudioSource::time() const {
    AudioMixer* mixer = RunningMixer();
    return mixer && voice >= 0 ? static_cast<float>(mixer->PositionSeconds(voice, *this)) : 0.0f;
}

} // namespace Quellhorn::Engine
