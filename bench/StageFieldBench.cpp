// The stage field's two costs: the standing test that the player asks twice a frame, the spawner
// for every placement and fences for every link, and a frame of the endless grid's upkeep while
// the camera glides across the field, laying and giving back rows and columns of tiles and props.

#include "core/easing/EasingManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "run/field/EndlessFieldBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/stage/StageData.h"
#include "run/stage/StagesDatabase.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace Quellhorn::Engine;
using Quellhorn::Core::StageData;
using Quellhorn::Core::StageFieldManager;

namespace {

StageData Meadow() {
    StageData stage;
    stage.id.value = "bench";
    stage.stageFieldData.chunks = {"Meadow Tile"};
    stage.stageFieldData.propChances = {{"Meadow Rock", 2, 35}};
    stage.spawnProp = true;
    return stage;
}

struct FieldScene {
    explicit FieldScene(Engine& engine, const StageData& stage = Meadow()) {
        engine.Start();
        GameObject::Create("Easing Manager").AddComponent<Quellhorn::Core::Easing::EasingManager>();
        camera = &GameObject::Create("Main Camera").AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        camera->SetAspect(16.0f / 9.0f);
        manager = &GameObject::Create("Stage Field Manager").AddComponent<StageFieldManager>();
        manager->SetPlayer(&camera->gameObject());
        manager->Init(stage, nullptr);
        engine.StepFrames(10, 0.016);
    }
    // The tiles laid now; 0 when the field could not be built.
    double Tiles() const {
        auto* endless = dynamic_cast<Quellhorn::Core::EndlessFieldBehavior*>(manager->Field());
        size_t count = 0;
        if (endless)
            for (const auto& row : endless->Chunks())
                count += row.size();
        return static_cast<double>(count);
    }
    Camera* camera = nullptr;
    StageFieldManager* manager = nullptr;
};

// One standing test on the shipped stage of each kind of field (0 endless meadow, 1 canyon
// corridor, 2 bridge corridor, 3 walled arena), over a ring of points so the compiler can't fold
// the calls.
void BM_StageFieldValidatePosition(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    const Quellhorn::Core::StagesDatabase stages = Quellhorn::Core::StagesDatabase::Load();
    FieldScene scene(engine, stages.stages.at(static_cast<size_t>(state.range(0))));
    std::vector<Vector2> points;
    for (int i = 0; i < 1024; ++i)
        points.push_back({static_cast<float>(i % 37) - 18.0f, static_cast<float>(i % 23) - 11.0f});
    size_t next = 0;
    for (auto _ : state) {
        const bool ok = scene.manager->ValidatePosition(points[next], 0.4f, true);
        benchmark::DoNotOptimize(ok);
        next = (next + 1) & 1023;
    }
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A whole headless frame with the camera moving at `state.range(0)` units per second: the grid's upkeep plus
// the engine's own frame (no renderers other than the field's).
void BM_StageFieldFrameCameraMoving(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    FieldScene scene(engine);
    // Round a circle of 40 units at `speed`, so the camera never drifts to where floats coarsen.
    const float speed = static_cast<float>(state.range(0));
    const float radius = 40;
    const float dt = 0.016f;
    float angle = 0;
    for (auto _ : state) {
        angle += speed * dt / radius;
        scene.camera->transform().SetPosition({radius * std::cos(angle), radius * std::sin(angle), -10});
        engine.Step(dt);
    }
    state.counters["tiles"] = scene.Tiles();
}

// The same frame with the camera standing still: the engine's frame alone, to subtract.
void BM_StageFieldFrameCameraStill(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    FieldScene scene(engine);
    for (auto _ : state)
        engine.Step(0.016f);
    state.counters["tiles"] = scene.Tiles();
}

} // namespace

BENCHMARK(BM_StageFieldValidatePosition)->DenseRange(0, 3);
BENCHMARK(BM_StageFieldFrameCameraMoving)->Arg(6)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageFieldFrameCameraStill)->Unit(benchmark::kMicrosecond);
