#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Quellhorn::Engine {

// Decoded sound, held in the mixer's own format (32-bit float stereo at `mixRate`) so that
// playing it never converts anything. WAV files of 8-, 16-, 24- or 32-bit integer or 32-bit
// float samples, with any channel count and rate, are converted once when loaded. Clips are
// shared: sources and the mixer keep them alive while they play.
class AudioClip {
public:
    // The mixer's rate, in frames per second.
    static constexpr int mixRate = 48000;

    // Reads a WAV file; null (logged with the reason) when it cannot be read.
    static std::shared_ptr<AudioClip> FromWavFile(const std::string& path);
    // Reads WAV bytes; `name` names the clip and its messages.
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, const std::string& name);
    // Makes a clip from interleaved samples (-1 to 1) at `rate` frames per second.
    static std::shared_ptr<AudioClip> FromSamples(const std::string& name, std::span<const float> interleaved,
                                                  int channelCount, int rate);

    const std::string& name() const { return clipName; }
    // Length in seconds.
    double length() const { return static_cast<double>(frameCount) / mixRate; }
    // Length in mixer frames.
    size_t frames() const { return frameCount; }
    // The rate and channel count of the source before conversion.
    int frequency() const { return sourceRate; }
    int channels() const { return sourceChannels; }
    // Interleaved left/right samples at `mixRate`, `frames() * 2` values.
    const std::vector<float>& samples() const { return stereo; }

private:
    std::string clipName;
    std::vector<float> stereo;
    size_t frameCount = 0;
    int sourceRate = mixRate;
    int sourceChannels = 2;
};

} // namespace Quellhorn::Engine
