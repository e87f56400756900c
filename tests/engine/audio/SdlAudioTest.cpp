/*
 * Checks how the mixer behaves behind SDL's audio output, while a headless engine supplies
 * everything else. Each test names an SDL driver in the environment, opens the device and plays a
 * short clip. With no device the clip must end through engine steps; with one it must end through
 * the device's own thread.
 */
#include "engine/sdl/SdlAudio.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/headless/HeadlessBackend.h"

#include <SDL.h>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace Quellhorn::Engine;

namespace {

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Audio is left out here, so the driver is still open to choice when a test sets the
        // variable and opens the device.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        engine = std::make_unique<Engine>(MakeHeadlessBackend());
        ASSERT_TRUE(engine->Start());
    }
    void TearDown() override {
        // The engine and its mixer go before SDL shuts down, the reverse of the order in SetUp.
        engine.reset();
        SDL_Quit();
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
    }
    AudioSource& PlayOneShot(double seconds) {
        GameObject& object = GameObject::Create("Speaker");
        object.AddComponent<AudioListener>();
        auto& source = object.AddComponent<AudioSource>();
        std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::mixRate), 0.25f);
        source.SetClip(AudioClip::FromSamples("tone", samples, 1, AudioClip::mixRate));
        source.Play();
        return source;
    }
    std::unique_ptr<Engine> engine;
};

} // namespace

TEST_F(SdlAudioTest, WithoutADeviceTheMixerWarnsAndKeepsTimeSilently) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(OpenSdlAudio(engine->System<AudioMixer>()));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "silent"));
    EXPECT_FALSE(engine->System<AudioMixer>().hasOutput());
    AudioSource& source = PlayOneShot(0.5);
    // Two steps of 0.25 s cover the 0.5 s clip, so the mixer must be counting time itself.
    engine->StepFrames(2, 0.25);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SdlAudioTest, AnOpenDeviceMovesTheVoicesFromItsOwnThread) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(OpenSdlAudio(engine->System<AudioMixer>()));
    AudioSource& source = PlayOneShot(0.05);
    // The device plays in real time; give it far longer than the clip before giving up.
    for (int i = 0; i < 500 && source.isPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A step of zero lets the engine take note of a finished voice without moving it on, so
        // the end has to come from the device. The loop allows 500 waits of 10 ms, about 5 s for a
        // 0.05 s clip.
        engine->Step(0);
    }
    EXPECT_FALSE(source.isPlaying());
}
