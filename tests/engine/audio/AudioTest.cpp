/*
 * Follows sound from a clip through a source to the mixed samples, without a sound device. The
 * fixture starts the engine and makes one object that carries both the listener and the source;
 * tests then move playback on by stepping the engine, or pull frames out of the mixer directly and
 * compare their levels. Flat clips make a level readable at any position, while a ramp gives the
 * position away. The last tests build WAV files in memory and pass them to the clip loader.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

// A clip of `seconds` whose every sample reads `level`.
std::shared_ptr<AudioClip> Flat(double seconds, float level = 0.5f, int rate = AudioClip::mixRate) {
    // The clip has one channel, so samples and frames are the same number. The cast drops any
    // fraction of a frame.
    std::vector<float> samples(static_cast<size_t>(seconds * rate), level);
    return AudioClip::FromSamples("flat", samples, 1, rate);
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        GameObject& object = GameObject::Create("Speaker");
        object.AddComponent<AudioListener>();
        source = &object.AddComponent<AudioSource>();
    }
    // The first left sample of the next `frames` of the mix.
    float Level(int frames = 8) {
        // The mix is interleaved with two floats a frame, left then right, so the default 8 frames
        // need 16 floats.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        AudioMixer::Current().Render(out.data(), frames);
        return out[0];
    }
    // Borrowed from the object that holds it, and no longer valid once that object is destroyed.
    AudioSource* source = nullptr;
};

} // namespace

TEST_F(AudioTest, OneShotStopsPlayingAtItsClipsEnd) {
    struct Case {
        double clipSeconds, delta, pitch;
        int framesToEnd;
    };
    // The expected count is the clip's length divided by delta times pitch: 1 / (0.02 * 2) is 25
    // and 1 / (0.1 * 0.5) is 20. Steps such as 0.02 are not exact in binary, so the cases also
    // show that rounding does not cost an extra frame.
    for (const Case& c : std::vector<Case>{{1.0, 0.25, 1, 4},
                                           {1.0, 0.02, 1, 50},
                                           {0.5, 0.1, 1, 5},
                                           {1.0, 0.25, 2, 2},
                                           {1.0, 0.02, 2, 25},
                                           {1.0, 0.1, 0.5f, 20}}) {
        source->SetClip(Flat(c.clipSeconds));
        source->SetPitch(static_cast<float>(c.pitch));
        source->Play();
        // Stops one step short of the end, so that a sound ending too early is caught as well as
        // one ending too late.
        Steps(c.framesToEnd - 1, c.delta);
        EXPECT_TRUE(source->isPlaying()) << c.clipSeconds << " s by " << c.delta << " at pitch " << c.pitch;
        Step(c.delta);
        EXPECT_FALSE(source->isPlaying()) << c.clipSeconds << " s by " << c.delta << " at pitch " << c.pitch;
        EXPECT_EQ(AudioMixer::Current().activeVoices(), 0);
    }
}

TEST_F(AudioTest, OneShotRunsOnRealTimeWhileTheGameIsStopped) {
    // Game time now stands still. Two steps of 0.25 still use up the 0.5 s clip, because voices
    // follow the unscaled time.
    Time::SetTimeScale(0);
    source->SetClip(Flat(0.5));
    source->Play();
    Steps(2, 0.25);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopingSourceKeepsPlaying) {
    source->SetClip(Flat(0.3));
    source->SetLoop(true);
    source->Play();
    Steps(50, 0.1);
    EXPECT_TRUE(source->isPlaying());
    // Fifty steps of 0.1 make 5 s. Sixteen rounds of 0.3 s take 4.8 s of that, which leaves the
    // position at 0.2.
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f) << "5 s into a 0.3 s loop";
    source->SetLoop(false);
    // From 0.2 the end at 0.3 is one step away; the second step leaves room for rounding.
    Steps(2, 0.1);
    EXPECT_FALSE(source->isPlaying()) << "a loop turned off ends at the clip's end";
}

TEST_F(AudioTest, VolumeChangesApplyToAPlayingSource) {
    source->SetClip(Flat(1, 0.5f));
    source->Play();
    EXPECT_FLOAT_EQ(Level(), 0.5f);
    // Volumes multiply: 0.5 from the clip times 0.25 gives 0.125, and the listener's 0.5 halves
    // that to 0.0625.
    source->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(Level(), 0.125f);
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(Level(), 0.0625f);
    // Out of range, so it is held at 1. The listener still halves the sound, which gives 0.5 * 1 *
    // 0.5 = 0.25.
    source->SetVolume(7);
    EXPECT_FLOAT_EQ(source->volume(), 1);
    EXPECT_FLOAT_EQ(Level(), 0.25f);
}

TEST_F(AudioTest, ValuesThatAreNotNumbersNeverReachTheMix) {
    source->SetClip(Flat(1, 0.5f));
    source->Play();
    source->SetPitch(std::nanf(""));
    EXPECT_FLOAT_EQ(Level(), 0.5f) << "the sound holds still";
    // Two seconds pass for a clip of one second. It is still playing because a pitch that is not a
    // number moves the position by nothing.
    Steps(8, 0.25);
    EXPECT_TRUE(source->isPlaying());
    source->SetPitch(1);
    source->SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(source->volume(), 0);
    EXPECT_FLOAT_EQ(Level(), 0);
    // The source is put back to full volume so that the silence below can come from the listener
    // alone.
    source->SetVolume(1);
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(Level(), 0);
}

TEST_F(AudioTest, PitchTwoReadsTheClipTwiceAsFast) {
    std::vector<float> ramp(100);
    // Sample i holds i / 100, so an output value tells which sample was read.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 100;
    source->SetClip(AudioClip::FromSamples("ramp", ramp, 1, AudioClip::mixRate));
    source->SetPitch(2);
    source->Play();
    std::vector<float> out(8);
    AudioMixer::Current().Render(out.data(), 4);
    // Output frame k reads sample 2k at this pitch. Frame 1 starts at index 2 and reads 0.02;
    // frame 3 starts at index 6 and reads 0.06.
    EXPECT_FLOAT_EQ(out[2], 0.02f);
    EXPECT_FLOAT_EQ(out[6], 0.06f);
}

TEST_F(AudioTest, StoppingDisablingAndDestroyingFreeTheVoice) {
    source->SetClip(Flat(1));
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioMixer::Current().activeVoices(), 0);

    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioMixer::Current().activeVoices(), 0);
    {
        LogCapture log;
        // An inactive object refuses to play and says so with a warning, instead of starting a
        // voice that no one could hear.
        source->Play();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
    }
    source->gameObject().SetActive(true);
    source->Play();
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Ten steps make 2.5 s, longer than the clip, so it would have ended if the pause did not hold
    // the position.
    Steps(10, 0.25);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying()) << "a paused sound does not move on";
    // The source goes with its object, so from here on the mixer is asked and not the source.
    Destroy(source->gameObject());
    Step();
    EXPECT_EQ(AudioMixer::Current().activeVoices(), 0);
}

TEST_F(AudioTest, PlaysBeyondTheVoiceTableAreDroppedWithOneWarning) {
    LogCapture log;
    std::shared_ptr<AudioClip> clip = Flat(1);
    std::vector<AudioSource*> sources;
    // Goes two past the limit: one refusal would not show that the warning is given once instead
    // of for each refused play. The fixture's own source is idle and takes no voice.
    for (int i = 0; i < AudioMixer::maxVoices + 2; ++i) {
        auto& extra = GameObject::Create("Extra").AddComponent<AudioSource>();
        extra.SetClip(clip);
        extra.Play();
        sources.push_back(&extra);
    }
    EXPECT_TRUE(sources[AudioMixer::maxVoices - 1]->isPlaying());
    EXPECT_FALSE(sources[AudioMixer::maxVoices]->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

namespace {

// Builds a WAV file with a 44-byte header. A dataSizeOverride of 0 or more goes into the data
// chunk's size field in place of the true size, so that a file can claim more data than it holds.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                         int dataSizeOverride = -1) {
    std::vector<uint8_t> out;
    // Bytes go out lowest first, as WAV requires, whatever the order of the machine.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // This size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    put32(static_cast<uint32_t>(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(static_cast<uint32_t>(format));
    put16(static_cast<uint32_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channels * bits / 8));
    put16(static_cast<uint32_t>(channels * bits / 8));
    put16(static_cast<uint32_t>(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(dataSizeOverride >= 0 ? static_cast<uint32_t>(dataSizeOverride)
                                : static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace

TEST(AudioClipTest, WavFilesAreConvertedOnceToTheMixersFormat) {
    float half = 0.5f;
    uint8_t floatBytes[4];
    // These bytes are in the machine's own order, which matches the file format on a little-endian
    // machine.
    std::memcpy(floatBytes, &half, 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        size_t frames;
        float left, right;
    };
    // Most cases encode one half. In 16 bits 0x4000 is 16384 / 32768, and 0xC000 is its negative;
    // 8-bit samples are unsigned around 128, so 192 gives 64 / 128. Mono fills both sides. Three
    // frames at 24 kHz become six at the mixer's rate. The truncated file claims 4000 bytes but
    // has 3, of which one whole frame is kept.
    const std::vector<Case> cases = {
        {"16-bit mono", Wav(1, 1, 48000, 16, {0x00, 0x40, 0x00, 0x40}), 2, 0.5f, 0.5f},
        {"16-bit stereo", Wav(1, 2, 48000, 16, {0x00, 0x40, 0x00, 0xC0}), 1, 0.5f, -0.5f},
        {"8-bit mono at 24 kHz", Wav(1, 1, 24000, 8, {192, 192, 192}), 6, 0.5f, 0.5f},
        {"24-bit mono", Wav(1, 1, 48000, 24, {0, 0, 0x40}), 1, 0.5f, 0.5f},
        {"float stereo",
         Wav(3, 2, 48000, 32, {floatBytes[0], floatBytes[1], floatBytes[2], floatBytes[3], 0, 0, 0, 0}), 1,
         0.5f, 0},
        {"truncated data", Wav(1, 1, 48000, 16, {0x00, 0x40, 0x00}, 4000), 1, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::FromWav(c.file, c.what);
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_EQ(clip->frames(), c.frames) << c.what;
        EXPECT_FLOAT_EQ(clip->samples()[0], c.left) << c.what;
        EXPECT_FLOAT_EQ(clip->samples()[1], c.right) << c.what;
    }
}

TEST(AudioClipTest, BrokenWavFilesAreRefusedWithTheReason) {
    std::vector<uint8_t> noData = Wav(1, 1, 48000, 16, {});
    // With no samples the last 8 of the 44 bytes are the data chunk's header, so cutting to 36
    // removes exactly that chunk.
    noData.resize(36);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* reason;
    };
    // The compressed case also has an unusual sample size of 4 bits, so the format must be checked
    // before the size for this reason to be the one logged.
    const std::vector<Case> cases = {
        {"empty", {}, "not a WAV file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV file"},
        {"no data chunk", noData, "no data chunk"},
        {"compressed", Wav(2, 1, 48000, 4, {1, 2}), "only PCM"},
        {"no channels", Wav(1, 0, 48000, 16, {1, 2}), "channel count"},
        {"rate 0", Wav(1, 1, 0, 16, {1, 2}), "sample rate"},
        {"12-bit", Wav(1, 1, 48000, 12, {1, 2}), "sample size"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(AudioClip::FromWav(c.file, c.what), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.what;
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::FromWavFile("/nonexistent/clip.wav"), nullptr);
}
