// One frame of the object model: components that update every frame against ones that override
// nothing, which must cost nothing per frame.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

using namespace Quellhorn::Engine;

namespace {

// Each update reads and writes the transform, so the measured cost includes a position change as
// well as the call.
class Mover : public Component {
public:
    void OnUpdate() override {
        transform().SetLocalPosition(transform().localPosition() + Vector3{0.01f, 0, 0});
    }
};

class Idle : public Component {};

// The counts decide the case, and the objects are made before the timed loop, so their creation
// isn't measured.
void Frame(benchmark::State& state, int updating, int idle) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    for (int i = 0; i < updating; ++i)
        GameObject::Create("mover").AddComponent<Mover>();
    for (int i = 0; i < idle; ++i)
        GameObject::Create("idle").AddComponent<Idle>();
    // Work done only on the first frame falls here, outside the timing.
    engine.Step(0.016);
    for (auto _ : state)
        engine.Step(0.016);
    state.counters["components"] = updating + idle;
    // Rate plus invert gives time divided by iterations times movers: a 30 µs frame with 3,000
    // movers reads 10 ns. Zero movers would leave nothing to divide by.
    if (updating > 0)
        state.counters["ns_per_updating"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * updating,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameUpdatingOnly(benchmark::State& state) {
    Frame(state, 3000, 0);
}
// Same 3,000 movers as the case above, so the difference in time is what the idle components cost.
void BM_FrameUpdatingAndIdle(benchmark::State& state) {
    Frame(state, 3000, 3000);
}
void BM_FrameIdleOnly(benchmark::State& state) {
    Frame(state, 0, 3000);
}
// The engine's own frame cost, the baseline for the idle-only case.
void BM_FrameEmpty(benchmark::State& state) {
    Frame(state, 0, 0);
}

} // namespace

BENCHMARK(BM_FrameUpdatingOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUpdatingAndIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdleOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMicrosecond);
