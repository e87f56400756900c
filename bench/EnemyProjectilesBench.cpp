// One frame of a busy shoot-out: 500 enemy shots in flight around the hero, their own
// per-frame step (flight, end time, the view test) and the whole engine frame around it.

#include "core/easing/EasingManager.h"
#include "core/pool/PoolComponent.h"
#include "enemies/projectiles/EnemyProjectileTemplates.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Templates.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "run/camera/CameraManager.h"
#include "run/characters/CharactersDatabase.h"
#include "run/player/PlayerSetup.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Engine;

namespace {

constexpr int SHOTS = 500;
using ShotPool = Core::Pool::PoolComponent<Core::Enemy::SimpleEnemyProjectileBehavior>;

// The hero at the origin under the run's camera rig, and `SHOTS` seeds on rings around it,
// crawling outward so that none leaves the view or touches the hero while measured.
std::vector<Core::Enemy::SimpleEnemyProjectileBehavior*> MakeShootOut(std::unique_ptr<ShotPool>& pool) {
    GameObject::Create("Easing Host").AddComponent<Core::Easing::EasingManager>();
    GameObject& rig = GameObject::Create("Main Camera");
    rig.SetActive(false);
    Camera& camera = rig.AddComponent<Camera>();
    camera.SetOrthographicSize(5);
    camera.SetAspect(1);
    rig.AddComponent<Core::CameraManager>();
    rig.SetActive(true);
    Core::CreatePlayer(Core::CharactersDatabase::Load());
    // The benchmark may not carry the start-up hook that registers the shots' templates.
    Core::Enemy::RegisterEnemyProjectileTemplates(Core::Enemy::EnemyProjectilesDatabase::Load());
    pool = std::make_unique<ShotPool>(Template::Named("Enemy Projectile Seed"), SHOTS);
    std::vector<Core::Enemy::SimpleEnemyProjectileBehavior*> shots;
    for (int i = 0; i < SHOTS; ++i) {
        const float angle = static_cast<float>(i) * 0.618f * 2 * Pi;
        const Vector2 direction{std::cos(angle), std::sin(angle)};
        Core::Enemy::SimpleEnemyProjectileBehavior* shot = pool->GetEntity();
        shot->Speed = 1e-6f;
        shot->LifeTime = 1e6f;
        shot->Init(direction * (2.5f + static_cast<float>(i % 20) * 0.1f), direction);
        shots.push_back(shot);
    }
    return shots;
}

// The shots' own per-frame step alone.
void BM_EnemyProjectilesFly(benchmark::State& state) {
    LogCapture quiet;
    Engine::Engine engine(MakeHeadlessBackend());
    engine.Start();
    std::unique_ptr<ShotPool> pool;
    std::vector<Core::Enemy::SimpleEnemyProjectileBehavior*> shots = MakeShootOut(pool);
    engine.Step(1.0 / 60);
    for (auto _ : state)
        for (Core::Enemy::SimpleEnemyProjectileBehavior* shot : shots)
            shot->OnUpdate();
    benchmark::DoNotOptimize(shots.back()->transform().position());
    state.counters["shots"] = SHOTS;
}
BENCHMARK(BM_EnemyProjectilesFly)->Unit(benchmark::kMicrosecond);

// A whole engine frame with the shots in flight: updates, physics, routines and culling.
void BM_EnemyProjectilesWholeFrame(benchmark::State& state) {
    LogCapture quiet;
    Engine::Engine engine(MakeHeadlessBackend());
    engine.Start();
    std::unique_ptr<ShotPool> pool;
    std::vector<Core::Enemy::SimpleEnemyProjectileBehavior*> shots = MakeShootOut(pool);
    for (auto _ : state)
        engine.Step(1.0 / 60);
    int flying = 0;
    for (Core::Enemy::SimpleEnemyProjectileBehavior* shot : shots)
        flying += shot->gameObject().activeSelf();
    state.counters["shots"] = flying;
}
BENCHMARK(BM_EnemyProjectilesWholeFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
