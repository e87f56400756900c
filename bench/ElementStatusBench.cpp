// One frame of 1,000 enemy element statuses: half hold a chill that outlasts the run and half
// hold nothing since their last element ran out. This is the steady cost of the expiry pass
// that every enemy ever hit pays every frame; the pass borrows its scratch list, so a frame
// allocates nothing once the first list exists.

#include "enemies/elements/EnemyElementStatus.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

using namespace Quellhorn;

namespace {

constexpr int count = 1000;

void BM_ElementStatusFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Engine engine(Engine::MakeHeadlessBackend());
    engine.Start();
    for (int i = 0; i < count; ++i) {
        auto& status = Engine::GameObject::Create("Enemy").AddComponent<Gameplay::EnemyElementStatus>();
        if (i % 2 == 0)
            status.ApplyElement(Gameplay::ElementType::Chill, 1e6f);
    }
    engine.Step(0.02);
    for (auto _ : state)
        engine.Step(0.02);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ElementStatusFrame);

} // namespace
