/*
 * Turns WAV bytes or float samples into clips of interleaved stereo floats at the mixer's rate. A
 * file is read whole, its chunks are walked, and once the format has been checked its samples are
 * decoded to floats. Those then go through the same path as samples given directly, which reduces
 * them to two channels and resamples. A rejected input is logged under the clip's name and gives
 * null.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Log.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Quellhorn::Engine {

namespace {

// Assembled byte by byte, so the little-endian fields read the same on every host and at unaligned
// addresses.
uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Integer samples are divided by their full scale, giving -1 up to just under 1. Float samples
// keep their value even beyond that range, but NaN and infinity become silence so that they can't
// spread through later arithmetic.
float Sample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float value;
        uint32_t raw = Read32(p);
        std::memcpy(&value, &raw, sizeof value);
        return std::isfinite(value) ? value : 0.0f;
    }
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about
        // 0.992.
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<int16_t>(Read16(p))) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word so that the sample's sign bit becomes the
        // word's. The shift down then extends it: FF FF FF becomes 0xFFFFFF00, which is -256, and
        // then -1.
        int32_t value =
            static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
        return static_cast<float>(value >> 8) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<int32_t>(Read32(p))) / 2147483648.0f;
    }
}

// The limits of what a game sound may be; anything outside is a broken or hostile file.
constexpr int minimumRate = 1000;
constexpr int maximumRate = 384000;
constexpr int maximumChannels = 16;

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Audio clip {}: the file cannot be opened", path);
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return FromWav(bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, const std::string& name) {
    auto fail = [&](const char* why) {
        Log::Error("Audio clip {}: {}", name, why);
        return std::shared_ptr<AudioClip>();
    };
    // The length is tested first, so neither comparison reads past a short input. The size stored
    // in bytes 4 to 7 is not used: the buffer's own length bounds the walk.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");

    int format = 0, channelCount = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    std::span<const uint8_t> data;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + at;
        size_t size = Read32(header + 4);
        size_t available = bytes.size() - (at + 8);
        // A truncated last chunk is read as far as it goes.
        size_t length = std::min(size, available);
        const uint8_t* body = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // The bytes present are tested, not the declared size, since the fields below reach up
            // to byte 15 of the body.
            if (length < 16)
                return fail("its format chunk is too short");
            format = Read16(body);
            channelCount = Read16(body + 2);
            rate = Read32(body + 4);
            blockAlign = Read16(body + 12);
            bits = Read16(body + 14);
            // The extensible format carries the real format in its sub-format's first two bytes.
            if (format == 0xFFFE && length >= 26)
                format = Read16(body + 24);
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // A view into the caller's bytes, decoded only after the walk, so the data chunk may
            // come before the format chunk. A later data chunk replaces an earlier one.
            data = std::span<const uint8_t>(body, length);
        }
        if (size > available)
            break;
        // Chunks are padded to an even length: a size of 5 advances by 14. The size is known to
        // fit here, so `at` can pass the end by the pad byte at most, and the loop condition then
        // stops before `available` could wrap.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat)
        return fail("it has no format chunk");
    // An empty data chunk still has a non-null pointer, so it passes and gives a clip of no
    // frames.
    if (data.data() == nullptr)
        return fail("it has no data chunk");
    bool isFloat = format == 3;
    if (format != 1 && !isFloat)
        return fail("only PCM and float samples are supported");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("unsupported sample size");
    if (channelCount < 1 || channelCount > maximumChannels)
        return fail("unsupported channel count");
    if (rate < minimumRate || rate > maximumRate)
        return fail("unsupported sample rate");
    int bytesPerSample = bits / 8;
    // A larger declared stride is kept, and the extra bytes of each frame are skipped. A smaller
    // one, 0 included, is raised to the packed size, 4 for 16-bit stereo, so frames don't overlap
    // and the division below has a nonzero divisor.
    if (blockAlign < bytesPerSample * channelCount)
        blockAlign = bytesPerSample * channelCount;

    // A partial frame at the end is dropped: 10 bytes at a stride of 4 give 2 frames, so decoding
    // stays inside the data.
    size_t frames = data.size() / static_cast<size_t>(blockAlign);
    std::vector<float> interleaved(frames * static_cast<size_t>(channelCount));
    for (size_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channelCount; ++channel)
            interleaved[frame * static_cast<size_t>(channelCount) + static_cast<size_t>(channel)] =
                Sample(data.data() + frame * static_cast<size_t>(blockAlign) +
                           static_cast<size_t>(channel * bytesPerSample),
                       bits, isFloat);
    return FromSamples(name, interleaved, channelCount, static_cast<int>(rate));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, std::span<const float> interleaved,
                                                  int channelCount, int rate) {
    if (channelCount < 1 || rate < minimumRate || rate > maximumRate) {
        Log::Error("Audio clip {}: unsupported format ({} channels at {} Hz)", name, channelCount, rate);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->clipName = name;
    clip->sourceRate = rate;
    clip->sourceChannels = channelCount;
    size_t channels = static_cast<size_t>(channelCount);
    size_t sourceFrames = interleaved.size() / channels;
    auto at = [&](size_t frame, size_t side) {
        // Mono feeds both sides; beyond two channels only the front pair is kept.
        size_t channel = channels == 1 ? 0 : side;
        float value = interleaved[frame * channels + channel];
        return std::isfinite(value) ? value : 0.0f;
    };
    if (rate == mixRate) {
        clip->frameCount = sourceFrames;
        clip->stereo.resize(sourceFrames * 2);
        for (size_t frame = 0; frame < sourceFrames; ++frame)
            for (size_t side = 0; side < 2; ++side)
                clip->stereo[frame * 2 + side] = at(frame, side);
        return clip;
    }
    // Linear resampling to the mixer's rate, once.
    double step = static_cast<double>(rate) / mixRate;
    // Rounded up so that the last source frames are covered: 5 frames at a step of 2 give 3, read
    // at 0, 2 and 4. With no source frames the loop doesn't run, so `sourceFrames - 1` can't wrap.
    size_t frames =
        sourceFrames == 0 ? 0 : static_cast<size_t>(std::ceil(static_cast<double>(sourceFrames) / step));
    clip->frameCount = frames;
    clip->stereo.resize(frames * 2);
    for (size_t frame = 0; frame < frames; ++frame) {
        double position = static_cast<double>(frame) * step;
        size_t first = std::min(static_cast<size_t>(position), sourceFrames - 1);
        // Past the last source frame there is nothing to blend towards, so it is held: with 3
        // frames and a step of 0.5, output frame 5 lies at 2.5 and mixes frame 2 with itself.
        size_t second = std::min(first + 1, sourceFrames - 1);
        float mix = static_cast<float>(position - static_cast<double>(first));
        for (size_t side = 0; side < 2; ++side)
            clip->stereo[frame * 2 + side] = at(first, side) * (1 - mix) + at(second, side) * mix;
    }
    return clip;
}

} // namespace Quellhorn::Engine
