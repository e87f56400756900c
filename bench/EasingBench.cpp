// The batched position tweens of one frame: 5,000 drops flying to the player at once, as when a
// collected magnet sends the whole field. Each frame refreshes the targets, runs the job (on the
// worker pool or on the calling thread) and places every object; the landing frame also runs
// every finish action and compacts the arrays.

#include "core/easing/EasingPositionJobRunner.h"
#include "core/easing/PositionEasingJobAnimation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Quellhorn::Engine;
using namespace Quellhorn::Core::Easing;

namespace {

constexpr int count = 5000;

// Makes `count` drops spread over the field and one player they fly to.
std::vector<GameObject*> MakeDrops(GameObject*& player) {
    player = &GameObject::Create("Player");
    std::vector<GameObject*> drops;
    for (int i = 0; i < count; ++i) {
        drops.push_back(&GameObject::Create("Drop"));
        drops.back()->transform().SetPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
    }
    return drops;
}

// Frames in the middle of the flight: every tween computed and placed, none landing.
void BM_BatchedPositionTweensInFlight(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    GameObject* player = nullptr;
    std::vector<GameObject*> drops = MakeDrops(player);
    EasingPositionJobRunner runner;
    runner.SetRunOnWorkers(state.range(0) != 0);
    for (GameObject* drop : drops)
        runner.AddJobAnimaiton(std::make_shared<PositionEasingJobAnimation>(
            drop->transform(), player->transform(), 1e6f, 0, false, EasingType::QuadIn));
    float x = 0;
    for (auto _ : state) {
        player->transform().SetPosition({x += 0.01f, 0, 0});
        runner.Update();
        runner.LateUpdate();
    }
    benchmark::DoNotOptimize(drops.back()->transform().position());
    state.counters["tweens"] = count;
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatchedPositionTweensInFlight)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// The landing frame: every tween placed on the player, finished and removed in one pass.
void BM_BatchedPositionTweensLanding(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    GameObject* player = nullptr;
    std::vector<GameObject*> drops = MakeDrops(player);
    EasingPositionJobRunner runner;
    runner.SetRunOnWorkers(state.range(0) != 0);
    int finished = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (GameObject* drop : drops) {
            auto animation = std::make_shared<PositionEasingJobAnimation>(
                drop->transform(), player->transform(), 0, 0, false, EasingType::Linear);
            animation->SetOnFinish([&finished] { ++finished; });
            runner.AddJobAnimaiton(std::move(animation));
        }
        state.ResumeTiming();
        runner.Update();
        runner.LateUpdate();
    }
    benchmark::DoNotOptimize(finished);
    state.counters["tweens"] = count;
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatchedPositionTweensLanding)->ArgName("workers")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
