// The spawner's costs with a full field: a whole headless frame of 3,000 enemies chasing the hero
// (their moves, the physics over their triggers, the spawner's own step) with one nearest-enemy
// query, as an aiming ability makes; the nearest-enemy query alone; the teleport step where it
// does the most work (200 enemies, every tenth looked at); and a wave of 100 from warm pools.

#include "core/easing/EasingManager.h"
#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "run/camera/CameraManager.h"
#include "run/characters/CharactersDatabase.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerSetup.h"
#include "run/stage/StageController.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace Quellhorn::Engine;
using Quellhorn::Core::Enemy::EnemiesSpawner;
using Quellhorn::Core::Enemy::EnemyBehavior;
using Quellhorn::Core::Enemy::EnemyType;

namespace {

// A run's pieces without its scene: the hero at the origin, the camera over him, the spawner with
// the shipped catalogue, and `count` enemies of the first few kinds scattered within 25 units.
struct SpawnerScene {
    SpawnerScene(Engine& engine, int count) {
        engine.Start();
        GameObject::Create("Easing Manager").AddComponent<Quellhorn::Core::Easing::EasingManager>();
        player = &Quellhorn::Core::CreatePlayer(Quellhorn::Core::CharactersDatabase::Load());
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.SetActive(false);
        auto& camera = cameraObject.AddComponent<Camera>();
        camera.SetOrthographicSize(5);
        camera.SetAspect(9.0f / 16.0f);
        cameraObject.transform().SetPosition({0, 0, -10});
        auto& cameraManager = cameraObject.AddComponent<Quellhorn::Core::CameraManager>();
        cameraObject.SetActive(true);

        GameObject& spawnerObject = GameObject::Create("Enemies Spawner");
        spawnerObject.SetActive(false);
        spawner = &spawnerObject.AddComponent<EnemiesSpawner>();
        spawner->database = std::make_shared<const Quellhorn::Core::Enemy::EnemiesDatabase>(
            Quellhorn::Core::Enemy::EnemiesDatabase::Load());
        spawnerObject.SetActive(true);
        spawner->Init(nullptr);

        auto& controller =
            GameObject::Create("Stage Controller").AddComponent<Quellhorn::Core::StageController>();
        controller.SetEnabled(false);
        controller.cameraManager = &cameraManager;
        controller.enemiesSpawner = spawner;

        Random::InitState(11);
        const EnemyType kinds[] = {EnemyType::Pumpkin, EnemyType::Bat, EnemyType::Slime,
                                   EnemyType::Jellyfish};
        for (int i = 0; i < count; ++i)
            spawner->Spawn(kinds[i % 4], {Random::Range(-25.0f, 25.0f), Random::Range(-25.0f, 25.0f)},
                           nullptr);
        engine.StepFrames(5, 1.0 / 120);
    }
    Quellhorn::Core::PlayerBehavior* player = nullptr;
    EnemiesSpawner* spawner = nullptr;
};

void BM_SpawnerFrameWith3000ChasingEnemies(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    SpawnerScene scene(engine, 3000);
    for (auto _ : state) {
        engine.Step(1.0 / 120);
        benchmark::DoNotOptimize(scene.spawner->GetClosestEnemy({0, 0}));
    }
    state.counters["alive"] = scene.spawner->AliveCount();
}
BENCHMARK(BM_SpawnerFrameWith3000ChasingEnemies)->Unit(benchmark::kMillisecond);

void BM_SpawnerClosestEnemyOf3000(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    SpawnerScene scene(engine, 3000);
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.spawner->GetClosestEnemy({x, 1}));
        x = x > 10 ? -10 : x + 0.5f;
    }
}
BENCHMARK(BM_SpawnerClosestEnemyOf3000)->Unit(benchmark::kMicrosecond);

// The spawner's own step at the teleport's cap, everybody far behind the hero: every frame looks
// at twenty of them and moves them ahead, and they are put back before the next.
void BM_SpawnerTeleportStepAt200(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    SpawnerScene scene(engine, 0);
    for (int i = 0; i < 200; ++i)
        scene.spawner->Spawn(EnemyType::Pumpkin, {-40, static_cast<float>(i % 20)}, nullptr);
    for (auto _ : state) {
        scene.spawner->OnUpdate();
        // Put back those moved, so each frame does the same work.
        state.PauseTiming();
        for (int i = 0; i < scene.spawner->AliveCount(); ++i)
            scene.spawner->EnemyAt(i)->transform().SetPosition({-40, static_cast<float>(i % 20), 0});
        engine.Step(1.0 / 120);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnerTeleportStepAt200)->Unit(benchmark::kMicrosecond);

void BM_SpawnerWaveOf100FromWarmPools(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    SpawnerScene scene(engine, 0);
    scene.spawner->Spawn(EnemyType::Bat, {0, 0}, nullptr);
    scene.spawner->KillEveryEnemy();
    engine.StepFrames(60, 1.0 / 60);
    for (auto _ : state) {
        scene.spawner->Spawn(EnemyType::Bat, nullptr, false, 100, nullptr);
        state.PauseTiming();
        for (int i = scene.spawner->AliveCount() - 1; i >= 0; --i)
            scene.spawner->EnemyAt(i)->Hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnerWaveOf100FromWarmPools)->Unit(benchmark::kMicrosecond);

} // namespace
