// One frame of the run's crowd: 3,000 enemies chasing the hero (their own per-frame step, and
// the whole engine frame around it), and the floating damage numbers with 500 alive (the
// parallel animation job and the placing of every label).

#include "core/easing/EasingManager.h"
#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/enemy/EnemyTemplates.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "run/characters/CharactersDatabase.h"
#include "run/player/PlayerSetup.h"
#include "run/ui/WorldSpaceTextManager.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Engine;

namespace {

constexpr int ENEMIES = 3000;
constexpr int NUMBERS = 500;

// A run's bare stage: a tween host, a camera and the hero at the origin.
void MakeStage() {
    GameObject::Create("Easing Host").AddComponent<Core::Easing::EasingManager>();
    GameObject::Create("Main Camera").AddComponent<Camera>().SetOrthographicSize(5);
    Core::CreatePlayer(Core::CharactersDatabase::Load());
}

// `ENEMIES` bats of the shipped catalogue on rings around the hero, all playing.
std::vector<Core::Enemy::EnemyBehavior*> MakeCrowd() {
    static const Core::Enemy::EnemiesDatabase database = Core::Enemy::EnemiesDatabase::Load();
    // The benchmark links the game from an archive, which leaves out the start-up hook that
    // registers the templates; registering here makes sure they are there.
    Core::Enemy::RegisterEnemyTemplates(database);
    const Core::Enemy::EnemyData* bat = database.GetEnemyData(Core::Enemy::EnemyType::Bat);
    std::vector<Core::Enemy::EnemyBehavior*> crowd;
    for (int i = 0; i < ENEMIES; ++i) {
        const float angle = static_cast<float>(i) * 0.618f * 2 * Pi;
        const float radius = 6 + static_cast<float>(i % 30);
        GameObject* made = Instantiate(Template::Named(bat->templateName),
                                       Vector3{std::cos(angle) * radius, std::sin(angle) * radius, 0});
        auto* enemy = made->GetComponent<Core::Enemy::EnemyBehavior>();
        enemy->SetData(bat);
        enemy->Play();
        crowd.push_back(enemy);
    }
    return crowd;
}

// The enemies' own per-frame step alone: move, facing, effects.
void BM_EnemiesChaseTheHero(benchmark::State& state) {
    LogCapture quiet;
    Engine::Engine engine(MakeHeadlessBackend());
    engine.Start();
    MakeStage();
    std::vector<Core::Enemy::EnemyBehavior*> crowd = MakeCrowd();
    engine.Step(1.0 / 60);
    for (auto _ : state)
        for (Core::Enemy::EnemyBehavior* enemy : crowd)
            enemy->OnUpdate();
    benchmark::DoNotOptimize(crowd.back()->transform().position());
    state.counters["enemies"] = ENEMIES;
}
BENCHMARK(BM_EnemiesChaseTheHero)->Unit(benchmark::kMicrosecond);

// A whole engine frame with the crowd: updates, physics contacts, routines and culling.
void BM_EnemiesWholeFrame(benchmark::State& state) {
    LogCapture quiet;
    Engine::Engine engine(MakeHeadlessBackend());
    engine.Start();
    MakeStage();
    std::vector<Core::Enemy::EnemyBehavior*> crowd = MakeCrowd();
    for (auto _ : state)
        engine.Step(1.0 / 60);
    benchmark::DoNotOptimize(crowd.back()->transform().position());
    state.counters["enemies"] = ENEMIES;
}
// A fixed count of frames keeps the crowd short of the hero, so no frame measures contacts.
BENCHMARK(BM_EnemiesWholeFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The damage numbers' frame with 500 alive: the job scheduled and completed, every label placed.
void BM_DamageNumbersFrame(benchmark::State& state) {
    LogCapture quiet;
    Engine::Engine engine(MakeHeadlessBackend());
    engine.Start();
    GameObject::Create("Main Camera").AddComponent<Camera>().SetOrthographicSize(5);
    RectTransform& canvas = RectTransform::Create("Canvas");
    canvas.gameObject().AddComponent<Canvas>();
    Core::UI::WorldSpaceTextSettings settings;
    // Alive for the whole measurement, so every frame animates all of them.
    settings.duration = 1e6f;
    GameObject& holder = GameObject::Create("Numbers");
    holder.SetActive(false);
    auto& numbers = holder.AddComponent<Core::UI::WorldSpaceTextManager>();
    numbers.Configure(settings);
    numbers.canvasRect = &canvas;
    holder.SetActive(true);
    for (int i = 0; i < NUMBERS; ++i)
        numbers.SpawnText({static_cast<float>(i % 25) * 0.3f - 4, static_cast<float>(i / 25) * 0.4f - 4},
                          std::to_string(i));
    engine.Step(1.0 / 60);
    for (auto _ : state) {
        numbers.OnUpdate();
        numbers.OnLateUpdate();
    }
    state.counters["numbers"] = numbers.ActiveCount();
}
BENCHMARK(BM_DamageNumbersFrame)->Unit(benchmark::kMicrosecond);

} // namespace
