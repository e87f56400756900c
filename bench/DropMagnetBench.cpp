// One frame of the drop magnet with 2,000 drops on the ground and none close enough to fly: the
// frame update schedules the distance test over the flat arrays in batches of 64, the after-frame
// pass completes it and walks the flags. This is the steady cost a run pays every frame while the
// field is littered with gems the hero has not reached.

#include "core/easing/EasingManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "run/characters/CharactersDatabase.h"
#include "run/drops/DropDatabase.h"
#include "run/drops/DropManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerSetup.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace Quellhorn;
using namespace Quellhorn::Core;

namespace {

constexpr int count = 2000;

void BM_DropMagnetFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Engine engine(Engine::MakeHeadlessBackend());
    engine.Start();
    Engine::GameObject::Create("Easing Host").AddComponent<Easing::EasingManager>();
    CreatePlayer(CharactersDatabase::Load());
    auto& drops = Engine::GameObject::Create("Drops").AddComponent<DropManager>();
    drops.database = std::make_shared<const Drop::DropDatabase>(Drop::DropDatabase::Load());
    drops.Init();
    // A ring of drops 5 to 25 units out, well past the magnet radius.
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * 0.61803f * 6.2831853f;
        const float distance = 5 + static_cast<float>(i % 200) * 0.1f;
        drops.Drop(i % 2 ? Drop::DropType::SmallGem : Drop::DropType::Coin,
                   {distance * std::cos(angle), distance * std::sin(angle), 0});
    }
    for (auto _ : state) {
        drops.OnUpdate();
        drops.OnLateUpdate();
    }
    benchmark::DoNotOptimize(drops.ActiveCount());
    state.counters["drops"] = drops.ActiveCount();
}
BENCHMARK(BM_DropMagnetFrame)->Unit(benchmark::kMicrosecond);

} // namespace
