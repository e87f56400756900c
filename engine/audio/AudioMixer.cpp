/*
 * Mixes the active voices into stereo and retires those that have ended. Positions move through
 * Advance, called either by Render as a device pulls or by OnInput from the clock. Render just
 * marks a voice finished; OnInput later tells the source and frees the slot, so sources do not
 * hear of it on the device's thread. The mutex guards the voice table and master gain between the
 * two. Sources pass their slot number along with themselves, so a stale number cannot touch
 * another source's voice.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {

namespace {
// Positions within this many frames of the end count as the end, so that a clip of n frames
// ends after n frames of clock time despite rounding in the sum of frame deltas.
constexpr double endTolerance = 1e-3;
// The playback rate of a pitch: 0 to 3; a pitch that is not a number holds the sound still.
float Rate(float pitch) {
    return pitch > 0 ? std::min(pitch, 3.0f) : 0.0f;
}
} // namespace

// Starting from the present clock keeps the first input step from counting time before the mixer
// existed.
AudioMixer::AudioMixer() : lastClock(Time::unscaledTimeAsDouble()) {}

AudioMixer::~AudioMixer() {
    // The device's thread must stop pulling before the voices go.
    device.reset();
}

void AudioMixer::AttachOutput(std::unique_ptr<Output> output) {
    std::lock_guard lock(mutex);
    device = std::move(output);
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex);
    master = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}

int AudioMixer::activeVoices() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.active; }));
}

bool AudioMixer::Advance(Voice& voice, double frames) {
    double length = static_cast<double>(voice.clip->frames());
    voice.position += frames;
    if (voice.position + endTolerance < length)
        return true;
    // Wrapping keeps the overshoot: in a 100-frame loop, 99.5 moved by 1 gives 100.5 and wraps to
    // 0.5. A one-shot stops at 100 instead.
    if (voice.loop && length > 0) {
        voice.position = std::fmod(voice.position, length);
        // The remainder can itself lie within the tolerance of the end, as 99.9995 of 100 does;
        // that counts as the start of the next round.
        if (length - voice.position <= endTolerance)
            voice.position = 0;
        return true;
    }
    voice.position = length;
    return false;
}

void AudioMixer::Render(float* interleaved, int frames) {
    if (frames <= 0)
        return;
    std::fill(interleaved, interleaved + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex);
    for (Voice& voice : voices) {
        // A finished voice keeps its slot until the next input step, so it must be passed over
        // here.
        if (!voice.active || voice.finished || voice.paused)
            continue;
        const std::vector<float>& samples = voice.clip->samples();
        size_t length = voice.clip->frames();
        if (length == 0) {
            voice.finished = true;
            continue;
        }
        float gain = voice.volume * master;
        double rate = Rate(voice.pitch);
        for (int frame = 0; frame < frames; ++frame) {
            // Blends two neighbouring frames: position 2.25 takes 0.75 of frame 2 and 0.25 of
            // frame 3. The last frame blends into frame 0 in a loop and with itself otherwise, so
            // no read passes the end.
            size_t first = std::min(static_cast<size_t>(voice.position), length - 1);
            size_t second = first + 1 < length ? first + 1 : (voice.loop ? 0 : first);
            float mix = static_cast<float>(voice.position - static_cast<double>(first));
            for (size_t side = 0; side < 2; ++side)
                interleaved[frame * 2 + static_cast<int>(side)] +=
                    (samples[first * 2 + side] * (1 - mix) + samples[second * 2 + side] * mix) * gain;
            if (!Advance(voice, rate)) {
                voice.finished = true;
                break;
            }
        }
    }
    // Clamped only after every voice is added, so loud and opposite samples can still cancel; 0.8
    // + 0.8 ends as 1.
    for (int i = 0; i < frames * 2; ++i)
        interleaved[i] = std::clamp(interleaved[i], -1.0f, 1.0f);
}

void AudioMixer::OnInput() {
    double now = Time::unscaledTimeAsDouble();
    double elapsed = std::max(0.0, now - lastClock);
    lastClock = now;
    std::lock_guard lock(mutex);
    for (Voice& voice : voices) {
        if (!voice.active)
            continue;
        // Half a second at pitch 2 moves 0.5 * 48000 * 2 = 48000 frames. With a device this is
        // skipped, or the voice would move twice.
        if (!device && !voice.finished && !voice.paused && voice.clip->frames() > 0)
            voice.finished = !Advance(voice, elapsed * AudioClip::mixRate * Rate(voice.pitch));
        else if (voice.clip->frames() == 0)
            voice.finished = true;
        if (voice.finished) {
            // The source is told before the slot is cleared, since clearing drops the pointer. The
            // mutex is held and is not recursive, so VoiceEnded must not call back into the mixer.
            if (voice.source)
                voice.source->VoiceEnded();
            voice = Voice{};
        }
    }
}

int AudioMixer::Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                      bool loop) {
    std::lock_guard lock(mutex);
    for (int i = 0; i < maxVoices; ++i) {
        Voice& voice = voices[static_cast<size_t>(i)];
        if (voice.active)
            continue;
        voice = Voice{std::move(clip), &source, 0, volume, pitch, loop, true, false, false};
        return i;
    }
    // Set once and not cleared, so a full table warns a single time in the mixer's life.
    if (!warnedFull) {
        warnedFull = true;
        Log::Warning("Audio: {} sounds are already playing; further plays are dropped until one ends",
                     maxVoices);
    }
    return -1;
}

// Takes no lock itself: callers already hold the mutex, and locking it again would deadlock.
bool AudioMixer::Owns(int voice, const AudioSource& source) const {
    return voice >= 0 && voice < maxVoices && voices[static_cast<size_t>(voice)].active &&
           voices[static_cast<size_t>(voice)].source == &source;
}

void AudioMixer::Release(int voice, const AudioSource& source) {
    std::lock_guard lock(mutex);
    if (Owns(voice, source))
        voices[static_cast<size_t>(voice)] = Voice{};
}

void AudioMixer::Configure(int voice, const AudioSource& source, float volume, float pitch, bool loop) {
    std::lock_guard lock(mutex);
    if (!Owns(voice, source))
        return;
    Voice& v = voices[static_cast<size_t>(voice)];
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
}

void AudioMixer::SetPaused(int voice, const AudioSource& source, bool paused) {
    std::lock_guard lock(mutex);
    if (Owns(voice, source))
        voices[static_cast<size_t>(voice)].paused = paused;
}

double AudioMixer::PositionSeconds(int voice, const AudioSource& source) const {
    std::lock_guard lock(mutex);
    return Owns(voice, source) ? voices[static_cast<size_t>(voice)].position / AudioClip::mixRate : 0.0;
}

} // namespace Quellhorn::Engine
