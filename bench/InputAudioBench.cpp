// The input step with the test action set bound and a stick moving every frame, and the mixer's
// render of many voices: the first runs every frame, the second on the sound device's thread.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/input/InputActionAsset.h"

#include <benchmark/benchmark.h>

using namespace Quellhorn::Engine;

namespace {

// Setup stays outside the timed loop, so each iteration costs one stick write plus one whole
// engine step, not the input step alone.
void InputStep(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    VirtualDevices devices;
    Gamepad& pad = devices.ConnectGamepad();
    auto asset = InputActionAsset::FromFile(QH_FIXTURES_DIR "/input/test_actions.json");
    asset->Enable();
    float angle = 0;
    for (auto _ : state) {
        angle += 0.05f;
        // The point stays on the unit circle and moves 0.05 radians a frame, about 126 frames a
        // turn, so the stick's value differs from one frame to the next.
        pad.SetStick(GamepadStick::Left, {std::cos(angle), std::sin(angle)});
        engine.Step(1.0 / 60);
    }
}
BENCHMARK(InputStep);

void MixerRender(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    // One second of mono sound at the mixer's own rate.
    std::vector<float> samples(AudioClip::mixRate, 0.1f);
    auto clip = AudioClip::FromSamples("tone", samples, 1, AudioClip::mixRate);
    GameObject::Create("Listener").AddComponent<AudioListener>();
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto& source = GameObject::Create("Voice").AddComponent<AudioSource>();
        source.SetClip(clip);
        // Without looping, the one-second clip would run out during the measurement and leave
        // fewer voices to mix.
        source.SetLoop(true);
        // Pitches differ per voice: 0.5 to 0.57 with 8 voices, up to 0.81 with 32.
        source.SetPitch(0.5f + 0.01f * static_cast<float>(i));
        source.Play();
    }
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        AudioMixer::Current().Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    // Items are output frames, not voices, so the reported rate falls as voices cost more.
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(MixerRender)->Arg(8)->Arg(32);

} // namespace
