// A frame of pooled objects: 3,000 copies handed out and taken back, as a wave of enemies or a
// field of drops comes and goes. Handing out walks the pool from its start to the first free
// copy, so taking everything out before giving anything back is the pool's worst frame.

#include "core/pool/PoolComponent.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace Quellhorn::Engine;
using Quellhorn::Core::Pool::PoolComponent;

namespace {

class Pooled : public Component {};

constexpr int count = 3000;

// Every copy handed out, then every copy given back by its holder, once per frame.
void BM_PoolAllOutThenBack(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    Template::Register("Bench Pooled", [](GameObject& root) { root.AddComponent<Pooled>(); });
    PoolComponent<Pooled> pool("Bench Pooled", Template::Named("Bench Pooled"), count);
    std::vector<Pooled*> held(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            held[static_cast<size_t>(i)] = pool.GetEntity();
        for (Pooled* entity : held)
            entity->gameObject().SetActive(false);
        engine.Step(0.016);
    }
    state.counters["objects"] = count;
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each copy given back right after it is handed out: the walk always stops at the first entry.
void BM_PoolOutAndBackEach(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    Template::Register("Bench Pooled", [](GameObject& root) { root.AddComponent<Pooled>(); });
    PoolComponent<Pooled> pool("Bench Pooled", Template::Named("Bench Pooled"), count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            pool.GetEntity()->gameObject().SetActive(false);
        engine.Step(0.016);
    }
    state.counters["objects"] = count;
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_PoolAllOutThenBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolOutAndBackEach)->Unit(benchmark::kMicrosecond);
